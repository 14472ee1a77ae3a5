// The highlighting rules, line by line: each case is a few lines of source
// and, per byte, the letter of the style it gets.
#include "editor/TeXHighlightRules.h"
#include "editor/VBScriptHighlightRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// T Text, C Comment, K TeX-command, U User-command, B Brace, R Bracket,
// P Paranthesis, M Math.
constexpr char teXLetters[] = "TCKUBRPM";

// Styles the lines in order and hands each line's returned state to the next, so math and verbatim
// carry over; the first line starts from startState.
std::vector<std::string> styleTeX(const std::vector<std::string> &lines)
{
    std::vector<std::string> result;
    int state = TeXHighlightRules::startState;
    for (const std::string &line : lines) {
        // Each byte starts as 0xff, so a byte the rules leave unstyled shows as ?.
        std::vector<unsigned char> styles(line.size(), 0xff);
        state = TeXHighlightRules::styleLine(line, state, styles.data());
        std::string letters;
        for (unsigned char style : styles)
            letters += style < TeXHighlightRules::StyleCount ? teXLetters[style] : '?';
        result.push_back(letters);
    }
    return result;
}

struct TeXCase {
    const char *label;
    // Source lines, one string each, without line ends.
    std::vector<std::string> lines;
    // Expected letters, one string per line and one letter per byte.
    std::vector<std::string> styles;
};

void PrintTo(const TeXCase &c, std::ostream *out)
{
    *out << c.label;
}

class TeXRules : public ::testing::TestWithParam<TeXCase> { };

TEST_P(TeXRules, styleEveryByte)
{
    EXPECT_EQ(styleTeX(GetParam().lines), GetParam().styles);
}

// Styling is per byte, so both UTF-8 bytes of ä after a backslash belong to the command. A blank
// or whitespace-only line ends open math but not a verbatim-like environment. Inside math,
// everything except a comment is M, and an end of another environment does not close it.
INSTANTIATE_TEST_SUITE_P(Lines, TeXRules,
    ::testing::Values(
        TeXCase { "keywordAndUserCommand", { "\\alpha \\mydef" }, { "KKKKKKTUUUUUU" } },
        TeXCase { "keywordsAreCaseSensitive", { "\\Alph\\alph\\ALPH" }, { "KKKKKKKKKKUUUUU" } },
        TeXCase { "commentToLineEnd", { "a % b {x}", "c" }, { "TTCCCCCCC", "T" } },
        TeXCase { "escapedPercentIsNoComment", { "50\\% off" }, { "TTKKTTTT" } },
        TeXCase { "controlSymbolsAreCommands", { "\\\\[2pt] \\{x\\}" }, { "KKRTTTRTKKTKK" } },
        TeXCase { "braceBracketParanthesis", { "{a}[b](c)" }, { "BTBRTRPTP" } },
        TeXCase { "verbTakesItsTextAsItStands", { "\\verb|%x| y" }, { "KKKKKTTTTTT" } },
        TeXCase { "verbStarAnyDelimiter", { "\\verb*+{$+ %c" }, { "KKKKKTTTTTTCC" } },
        TeXCase { "verbUnclosedEndsWithItsLine", { "\\verb|%x", "%y" }, { "KKKKKTTT", "CC" } },
        TeXCase { "inlineMathOverTwoLines", { "a $x", "y$ b" }, { "TTMM", "MMTT" } },
        TeXCase { "displayMathWithComment", { "\\[ x % c", "y \\]", "z" }, { "MMMMMCCC", "MMMM", "T" } },
        TeXCase { "commentAfterMath", { "$a$ % note" }, { "MMMTCCCCCC" } },
        TeXCase { "escapedDollarInMath", { "$a\\$b$ c" }, { "MMMMMMTT" } },
        TeXCase { "parenthesisMath", { "\\(x\\) (y)" }, { "MMMMMTPTP" } },
        TeXCase { "doubleDollarIgnoresSingle", { "$$a$b$$c" }, { "MMMMMMMT" } },
        TeXCase { "commandsInMathKeepMath", { "$\\alpha{x}\\mydef$" }, { "MMMMMMMMMMMMMMMMM" } },
        TeXCase { "mathEnvironment", { "\\begin{equation}", "x % c", "\\end{equation} y" },
            { "KKKKKKBTTTTTTTTB", "MMCCC", "KKKKBTTTTTTTTBTT" } },
        TeXCase { "starredMathEnvironment", { "\\begin{align*} a", "\\end{align*}b" },
            { "KKKKKKBTTTTTTBMM", "KKKKBTTTTTTBT" } },
        TeXCase { "otherEndInsideMathEnvironment", { "\\begin{gather}", "\\end{matrix} x", "\\end{gather}" },
            { "KKKKKKBTTTTTTB", "MMMMMMMMMMMMMM", "KKKKBTTTTTTB" } },
        TeXCase { "verbatimEnvironment", { "\\begin{verbatim}", "% $x$ \\alpha {", "\\end{verbatim}%" },
            { "KKKKKKBTTTTTTTTB", "TTTTTTTTTTTTTT", "KKKKBTTTTTTTTBC" } },
        TeXCase { "verbatimEndsOnlyAtItsOwnEnd", { "\\begin{lstlisting}", "\\end{verbatim}", "\\end{lstlisting}" },
            { "KKKKKKBTTTTTTTTTTB", "TTTTTTTTTTTTTT", "KKKKBTTTTTTTTTTB" } },
        TeXCase { "blankLineEndsOpenMath", { "$x", "  ", "y" }, { "MM", "TT", "T" } },
        TeXCase { "blankLineKeepsVerbatim", { "\\begin{comment}", "", "%" }, { "KKKKKKBTTTTTTTB", "", "T" } },
        TeXCase { "ordinaryEnvironment", { "\\begin {itemize}" }, { "KKKKKKTBTTTTTTTB" } },
        TeXCase { "controlSymbolOfAMultibyteCharacter", { "\\\xc3\xa4x" }, { "KKKT" } },
        TeXCase { "backslashAtLineEnd", { "a\\" }, { "TK" } }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.label); });

TEST(TeXKeywords, areTheKnownListWithoutRepeats)
{
    const auto keywords = TeXHighlightRules::keywords();
    // The list holds exactly 624 entries, so any change to the list has to change this count.
    EXPECT_EQ(keywords.size(), 624u);
    const std::set<std::string_view> distinct(keywords.begin(), keywords.end());
    // No keyword repeats, and each one starts with a backslash.
    EXPECT_EQ(distinct.size(), keywords.size());
    for (std::string_view keyword : keywords)
        EXPECT_EQ(keyword.front(), '\\') << keyword;
    // Lookups are exact and case sensitive: \Alph and \alph are both known while \ALPH is not, and
    // neither a trailing space nor a lone backslash matches.
    for (const char *known : { "\\%", "\\\\", "\\1", "\\Alph", "\\alph", "\\AE", "\\ae", "\\zeta", "\\verb" })
        EXPECT_TRUE(TeXHighlightRules::isKeyword(known)) << known;
    for (const char *unknown : { "\\ALPH", "\\mydef", "alpha", "\\alpha ", "\\" })
        EXPECT_FALSE(TeXHighlightRules::isKeyword(unknown)) << unknown;
}

// D Default, R Reserved word, C Comment, S String, N Number, Y Symbols.
constexpr char vbLetters[] = "DRCSNY";

// VBScript lines carry no state, so each line is styled on its own; unset bytes show as ?, as for
// TeX.
std::string styleVB(const std::string &line)
{
    std::vector<unsigned char> styles(line.size(), 0xff);
    VBScriptHighlightRules::styleLine(line, styles.data());
    std::string letters;
    for (unsigned char style : styles)
        letters += style < VBScriptHighlightRules::StyleCount ? vbLetters[style] : '?';
    return letters;
}

struct VBCase {
    const char *label;
    std::string line;
    // Expected letters, one per byte of line.
    std::string styles;
};

void PrintTo(const VBCase &c, std::ostream *out)
{
    *out << c.label;
}

class VBScriptRules : public ::testing::TestWithParam<VBCase> { };

TEST_P(VBScriptRules, styleEveryByte)
{
    EXPECT_EQ(styleVB(GetParam().line), GetParam().styles);
}

// Reserved words match in any case, and Rem starts a comment only as a word of its own. A doubled
// quote stays inside the string, a string left open runs to the line end, and &HFF& is one number.
INSTANTIATE_TEST_SUITE_P(Lines, VBScriptRules,
    ::testing::Values(VBCase { "reservedWordsIgnoreCase", "Dim x: END sub", "RRRDDYDRRRDRRR" },
        VBCase { "apostropheComment", "x = 1 ' it's", "DDYDNDCCCCCC" },
        VBCase { "remComment", "  Rem x = \"y\"", "DDCCCCCCCCCCC" },
        VBCase { "remarkIsNoComment", "remark = 1", "DDDDDDDYDN" },
        VBCase { "stringWithDoubledQuote", "s = \"a\"\"b\" & 12.5e3", "DDYDSSSSSSDYDNNNNNN" },
        VBCase { "unclosedStringEndsWithLine", "s = \"open 'x", "DDYDSSSSSSSS" },
        VBCase { "hexNumber", "If &HFF& Then", "RRDNNNNNDRRRR" },
        VBCase { "quoteInCommentAndCommentInString", "a = \"'\" ' \"", "DDYDSSSDCCC" }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.label); });

} // namespace
