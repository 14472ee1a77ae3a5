// The command index read from the LaTeX2e reference manual's own index, and
// the symbol bars' tables.
#include "app/LaTeXHelpIndex.h"
#include "app/SymbolTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Index rows as texinfo writes them into latex2e.html (single page), with
// entries that are not commands and a second entry of one command.
const char manualIndex[] = R"html(
<table class="index-cp">
<tr><td></td><td class="printindex-index-entry"><a href="#index-_005csection"><code>\section</code></a>:</td>
<td class="printindex-index-section"><a href="#g_t_005csection">\section</a></td></tr>
<tr><td></td><td class="printindex-index-entry"><a href="#index-_005csection-1"><code>\section</code></a>:</td>
<td class="printindex-index-section"><a href="#Sectioning">Sectioning</a></td></tr>
<tr><td></td><td class="printindex-index-entry"><a href="latex2e.html#index-_005csubsection"><code>\subsection</code></a>:</td></tr>
<tr><td></td><td valign="top"><a href="#index-_005c_0026"><code>\&amp;</code></a>:</td></tr>
<tr><td></td><td class="printindex-index-entry"><a href="#index-sectioning-commands">sectioning commands</a>:</td></tr>
<tr><td></td><td class="printindex-index-entry"><a href="#index-_005cbegin-and-_005cend">\begin and \end</a>:</td></tr>
</table>
)html";

TEST(LaTeXHelpIndex, CommandsFromTheManualsIndex)
{
    const LaTeXHelpIndex index = LaTeXHelpIndex::parse(QString::fromUtf8(manualIndex));
    const struct {
        const char *command;
        const char *anchor;
    } cases[] = {
        { "\\section", "index-_005csection" }, // the first of its entries
        { "\\subsection", "index-_005csubsection" },
        { "\\&", "index-_005c_0026" }, // entities decoded
        { "\\subsec", "index-_005csubsection" }, // an entry that begins with it
        { "\\part", "" }, // no entry: the caller says so
        { "\\begin", "" }, // "\begin and \end" is a phrase, not a command
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.anchorFor(QString::fromUtf8(c.command)).toStdString(), c.anchor) << c.command;
}

TEST(LaTeXHelpIndex, NoIndexNoEntries)
{
    EXPECT_TRUE(LaTeXHelpIndex::parse(QStringLiteral("<html><body>nothing</body></html>")).isEmpty());
}

// Relations on "RelOps", binary operators on "BinOps"; each bar as long as
// its list, every command once.
TEST(SymbolTables, BarsHoldWhatTheirNamesSay)
{
    const struct {
        const char *caption;
        size_t buttons;
        const char *member;
    } expected[] = {
        { "Greek", 42, "\\alpha" },
        { "RelOps", 38, "\\leq" },
        { "Arrows", 32, "\\leftarrow" },
        { "Misc", 32, "\\aleph" },
        { "BinOps", 36, "\\pm" },
    };
    const auto bars = SymbolTables::bars();
    ASSERT_EQ(bars.size(), std::size(expected));
    std::set<std::string> seen;
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_STREQ(bars[i].caption, expected[i].caption);
        EXPECT_EQ(bars[i].symbols.size(), expected[i].buttons) << expected[i].caption;
        EXPECT_STREQ(bars[i].symbols[0].command, expected[i].member);
        for (const SymbolTables::Symbol &symbol : bars[i].symbols) {
            const std::string command = symbol.command;
            EXPECT_EQ(command.empty(), symbol.character == 0) << command;
            if (!command.empty()) {
                EXPECT_TRUE(seen.insert(command).second) << command << " twice";
            }
        }
    }
}

} // namespace
