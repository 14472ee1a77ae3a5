// The text rules of the typing aids, each as a table of cases.
#include "editor/TypingRules.h"

#include <gtest/gtest.h>

using namespace TypingRules;

namespace {

struct BraceCase {
    const char *label;
    const char *text; // the typed "}" is the last character
    // Index of the matching opening brace, or -1 when there is none.
    qsizetype match;
};

class MatchingBrace : public testing::TestWithParam<BraceCase> { };

TEST_P(MatchingBrace, FindsTheOpeningBraceOrNone)
{
    const QByteArray text(GetParam().text);
    // The search starts at the typed '}' and walks backwards: in "{a{b}}" the inner pair is
    // skipped and 0 is found; in "{a}}}" the last '}' is left without a partner and the result is
    // -1; the newlines in "{\n\nab}" do not stop the search.
    EXPECT_EQ(matchingOpenBrace(text, text.size() - 1), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchingBrace,
    testing::Values(BraceCase { "nested pair skipped", "{a{b}}", 0 }, BraceCase { "direct", "x{y}", 1 },
        BraceCase { "escaped opening brace counts for nothing", "\\{a}", -1 },
        BraceCase { "escaped closing brace inside is skipped", "{a\\}}", 0 },
        BraceCase { "brace in the first column", "{\n\nab}", 0 },
        BraceCase { "more closing than opening", "{a}}}", -1 }, BraceCase { "nothing before", "}", -1 }),
    [](const testing::TestParamInfo<BraceCase> &test) {
        // Row labels become test names with every non-alphanumeric character replaced by '_', as
        // gtest requires.
        std::string name;
        for (const char c : std::string(test.param.label))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(EnvironmentEnd, ClosesTheEnvironmentOfTheLine)
{
    const struct {
        QString line;
        std::optional<Insertion> expected;
    } cases[] = {
        { QStringLiteral("\\begin{itemize}"), Insertion { QStringLiteral("\n\n\\end{itemize}"), 1 } },
        { QStringLiteral("  text \\begin{tab"), Insertion { QStringLiteral("\n\n\\end{tab}"), 1 } },
        { QStringLiteral("\\begin{a}{b}"), Insertion { QStringLiteral("\n\n\\end{a}"), 1 } },
        { QStringLiteral("\\begin{"), std::nullopt },
        { QStringLiteral("\\section{x}"), std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(environmentEnd(c.line), c.expected) << c.line.toStdString();
}

TEST(CommandList, PrefixBeforeTheCaretPicksAnEntry)
{
    const QStringList sorted = { QStringLiteral("\\alpha"), QStringLiteral("\\section"),
        QStringLiteral("\\sectionmark"), QStringLiteral("\\subsection") };
    const struct {
        QString line;
        qsizetype column;
        qsizetype start;
        qsizetype pick;
    } cases[] = {
        { QStringLiteral("x \\sec"), 6, 2, 1 }, // first that starts with it
        { QStringLiteral("\\sez"), 4, 0, 3 }, // else the first after it
        { QStringLiteral("\\zzz"), 4, 0, -1 }, // nothing after it
        { QStringLiteral("\\"), 1, 0, 0 }, // a lone backslash
        { QStringLiteral("abc"), 3, 3, -1 }, // no command: no prefix
        { QStringLiteral("\\alpha beta"), 4, 0, 0 }, // caret inside a command
    };
    for (const auto &c : cases) {
        EXPECT_EQ(commandStart(c.line, c.column), c.start) << c.line.toStdString();
        // preselectIndex is only called when there is a prefix. In the sorted list it picks the
        // first entry that starts with the prefix, otherwise the first entry sorting after it
        // ("\sez" picks "\subsection", index 3), or -1 when no entry sorts after it.
        if (c.start < c.column) {
            EXPECT_EQ(preselectIndex(sorted, c.line.mid(c.start, c.column - c.start)), c.pick)
                << c.line.toStdString();
        }
    }
}

TEST(Shortcuts, NameBeforeTheCaretAndCaretMark)
{
    EXPECT_EQ(wordBefore(u"see eqn", 7), QStringLiteral("eqn"));
    EXPECT_EQ(wordBefore(u"eqn rest", 3), QStringLiteral("eqn"));
    EXPECT_EQ(wordBefore(u"a\tb", 3), QStringLiteral("b"));
    // wordBefore takes the text from the last space or tab before the column up to the column, so
    // a caret right after a space gives an empty word.
    EXPECT_EQ(wordBefore(u"a ", 2), QString());

    // The editor's own line end, not CR LF; the first "|" is the caret.
    EXPECT_EQ(shortcutText({ QStringLiteral("\\begin{eq}"), QStringLiteral("  |"), QStringLiteral("\\end{eq}|") }),
        (Insertion { QStringLiteral("\\begin{eq}\n  \n\\end{eq}|"), 13 }));
    EXPECT_EQ(shortcutText({ QStringLiteral("ab") }), (Insertion { QStringLiteral("ab"), 2 }));
}

TEST(Format, AroundTheSelectionOrBetweenEmptyBraces)
{
    // With no selection the caret lands inside the empty braces, at offset 8 after "\textbf{";
    // with a selection it lands after the closing brace, at 10.
    EXPECT_EQ(formatted(u"\\textbf", u""), (Insertion { QStringLiteral("\\textbf{}"), 8 }));
    EXPECT_EQ(formatted(u"\\textsl", u"x"), (Insertion { QStringLiteral("\\textsl{x}"), 10 }));
}

TEST(ReformatBlock, JoinsHardBreaksOnly)
{
    const struct {
        const char *label;
        QStringList lines;
        QString expected;
    } cases[] = {
        { "plain lines", { "one", "two", "three" }, "one two three" },
        { "comment keeps its break", { "a % note", "b", "c" }, "a % note\nb c" },
        { "escaped percent is text", { "50\\% off", "now" }, "50\\% off now" },
        { "escaped backslash before percent", { "a\\\\% note", "b" }, "a\\\\% note\nb" },
        { "paragraph break stays", { "a", "", "b", "c" }, "a\n\nb c" },
        { "blank line stays", { "a", "  ", "b" }, "a\n  \nb" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(reformatted(c.lines), c.expected) << c.label;
}

TEST(Keys, ConversionAndCompletion)
{
    const QList<KeyConversion> table = { { QStringLiteral("\u00e4"), QStringLiteral("\\\"a") },
        { QStringLiteral("\u00e4"), QStringLiteral("second") } };
    // The first table entry whose key matches exactly wins, so the second "ä" row is never used; a
    // different case or an empty key gives no conversion.
    EXPECT_EQ(convertedKey(table, u"\u00e4"), QStringLiteral("\\\"a"));
    EXPECT_EQ(convertedKey(table, u"\u00c4"), std::nullopt); // case counts
    EXPECT_EQ(convertedKey(table, u""), std::nullopt);

    Options options;
    options.compMath = options.compPar = options.compBracket = options.compBrace = true;
    // Each enabled option gives the character that closes its opener; any other character, or an
    // opener whose option is off, gives a null QChar.
    EXPECT_EQ(completionPartner(options, QLatin1Char('$')), QLatin1Char('$'));
    EXPECT_EQ(completionPartner(options, QLatin1Char('(')), QLatin1Char(')'));
    EXPECT_EQ(completionPartner(options, QLatin1Char('[')), QLatin1Char(']'));
    EXPECT_EQ(completionPartner(options, QLatin1Char('{')), QLatin1Char('}'));
    EXPECT_TRUE(completionPartner(options, QLatin1Char('x')).isNull());
    options.compPar = false;
    EXPECT_TRUE(completionPartner(options, QLatin1Char('(')).isNull());
}

TEST(Popup, StaysOnTheCaretsScreen)
{
    const QRect screen(1000, 0, 800, 600); // a second screen right of the first
    const QSize size(254, 101);
    // The popup is placed at the caret's x and 15 below it (y 115) while it fits. At x 1700 the
    // popup would reach 1954, past the screen's right edge at 1800, so it is moved left to 1446.
    // At y 550, 565 + 101 passes the bottom at 600, so it goes above, to 449.
    EXPECT_EQ(popupPosition({ 1100, 100 }, size, screen), QPoint(1100, 115));
    EXPECT_EQ(popupPosition({ 1700, 100 }, size, screen), QPoint(1700 - 254, 115));
    EXPECT_EQ(popupPosition({ 1100, 550 }, size, screen), QPoint(1100, 550 - 101));
}

} // namespace
