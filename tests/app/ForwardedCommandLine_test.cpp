/*
 * Tests how a second start hands its arguments over. build turns an argument list into one
 * command-line text, and parse reads that text back into a Request: ordered steps plus the last
 * file and line seen. withCleanPaths and withAbsoluteFiles normalise file paths, and
 * titleTakesHandOver picks, by window title, the running window that takes the text. Most parse
 * cases feed it build's output, which keeps the two functions inverse to each other.
 */
#include "app/ForwardedCommandLine.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using ForwardedCommandLine::Step;

// An inverse-search style argument set shared by several tests: a file path containing a blank,
// then a line number.
const QStringList inverseSearch
    = { QStringLiteral("-f"), QStringLiteral("/a b/x.tex"), QStringLiteral("-l"), QStringLiteral("12") };

TEST(ForwardedCommandLineBuild, quotesEveryArgumentAndEndsWithABlank)
{
    // The program name and a blank come first, then each argument in double quotes followed by a
    // blank. An empty list still gives the name and one blank.
    EXPECT_EQ(ForwardedCommandLine::build(inverseSearch),
        QStringLiteral("Tavrel \"-f\" \"/a b/x.tex\" \"-l\" \"12\" "));
    EXPECT_EQ(ForwardedCommandLine::build({}), QStringLiteral("Tavrel "));
}

TEST(ForwardedCommandLineBuild, onlyALeadingMinusOneIsLeftOut)
{
    // Only a "-1" in first position is dropped, so prefixing it changes nothing. A second "-1", or
    // one after another argument, is forwarded.
    EXPECT_EQ(ForwardedCommandLine::build(QStringList { QStringLiteral("-1") } + inverseSearch),
        ForwardedCommandLine::build(inverseSearch));
    EXPECT_EQ(
        ForwardedCommandLine::build({ QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("a") }),
        QStringLiteral("Tavrel \"-1\" \"a\" "));
    EXPECT_EQ(ForwardedCommandLine::build({ QStringLiteral("a"), QStringLiteral("-1") }),
        QStringLiteral("Tavrel \"a\" \"-1\" "));
}

TEST(ForwardedCommandLineParse, readsBackWhatBuildForwards)
{
    // "-f" becomes a SetFile step and "-l" a SetLine step, in argument order, and the Request also
    // keeps their values in file and line.
    const ForwardedCommandLine::Request request = ForwardedCommandLine::parse(
        ForwardedCommandLine::build(QStringList { QStringLiteral("-1") } + inverseSearch));

    ASSERT_TRUE(request.recognised);
    EXPECT_EQ(request.file, QStringLiteral("/a b/x.tex"));
    EXPECT_EQ(request.line, 12);
    ASSERT_EQ(request.steps.size(), 2);
    EXPECT_EQ(request.steps[0].kind, Step::SetFile);
    EXPECT_EQ(request.steps[0].text, QStringLiteral("/a b/x.tex"));
    EXPECT_EQ(request.steps[1].kind, Step::SetLine);
    EXPECT_EQ(request.steps[1].line, 12);
}

TEST(ForwardedCommandLineParse, lineTokenKeepsOnlyItsDigits)
{
    // From the table: digits mixed with letters or after a minus are read ("x12y" gives 12, "-7"
    // gives 7). A token with no digits, with a blank inside, or an empty token gives 0. With no
    // "-f" the file stays empty.
    const struct {
        QString token;
        int line;
    } cases[] = {
        { QStringLiteral("x12y"), 12 },
        { QStringLiteral("abc"), 0 },
        { QStringLiteral("-7"), 7 },
        { QStringLiteral("4 2"), 0 },
        { QString(), 0 },
    };
    for (const auto &c : cases) {
        const ForwardedCommandLine::Request request
            = ForwardedCommandLine::parse(ForwardedCommandLine::build({ QStringLiteral("-l"), c.token }));
        EXPECT_EQ(request.line, c.line) << c.token.toStdString();
        EXPECT_TRUE(request.file.isEmpty());
    }
}

TEST(ForwardedCommandLineParse, bareTokensOpenFilesInOrder)
{
    // A token without an option becomes an OpenFile step in place, between the other steps. file
    // takes the "-f" value, and line stays -1 when no "-l" is given.
    const ForwardedCommandLine::Request request
        = ForwardedCommandLine::parse(ForwardedCommandLine::build({ QStringLiteral("/d/one two.tex"),
            QStringLiteral("-f"), QStringLiteral("/d/ä.tex"), QStringLiteral("three.bib") }));

    ASSERT_TRUE(request.recognised);
    ASSERT_EQ(request.steps.size(), 3);
    EXPECT_EQ(request.steps[0].kind, Step::OpenFile);
    EXPECT_EQ(request.steps[0].text, QStringLiteral("/d/one two.tex"));
    EXPECT_EQ(request.steps[1].kind, Step::SetFile);
    EXPECT_EQ(request.steps[1].text, QStringLiteral("/d/ä.tex"));
    EXPECT_EQ(request.steps[2].kind, Step::OpenFile);
    EXPECT_EQ(request.steps[2].text, QStringLiteral("three.bib"));
    EXPECT_EQ(request.file, QStringLiteral("/d/ä.tex"));
    EXPECT_EQ(request.line, -1);
}

TEST(ForwardedCommandLineParse, unquotedTokensEndAtBlanks)
{
    // Runs of blanks after the name are skipped, and an unquoted token ends at the next blank.
    const ForwardedCommandLine::Request request
        = ForwardedCommandLine::parse(QStringLiteral("Tavrel   -f a.tex -l 5 b.tex"));

    EXPECT_EQ(request.file, QStringLiteral("a.tex"));
    EXPECT_EQ(request.line, 5);
    ASSERT_EQ(request.steps.size(), 3);
    EXPECT_EQ(request.steps[2].kind, Step::OpenFile);
    EXPECT_EQ(request.steps[2].text, QStringLiteral("b.tex"));
}

TEST(ForwardedCommandLineParse, onlyTextStartingWithTheProgramNameIsRecognised)
{
    // The name must open the text in exact case and be followed by a blank. The bare name, a
    // lower-case name, another name or a leading blank is not recognised, and no steps are
    // produced.
    for (const QString &text : { QString(), QStringLiteral("Tavrel"), QStringLiteral("tavrel \"a.tex\" "),
             QStringLiteral("Other \"a.tex\" "), QStringLiteral(" Tavrel \"a.tex\" ") }) {
        const ForwardedCommandLine::Request request = ForwardedCommandLine::parse(text);
        EXPECT_FALSE(request.recognised) << text.toStdString();
        EXPECT_TRUE(request.steps.isEmpty());
    }
    // A second start without arguments: recognised, but nothing to do.
    const ForwardedCommandLine::Request empty = ForwardedCommandLine::parse(ForwardedCommandLine::build({}));
    EXPECT_TRUE(empty.recognised);
    EXPECT_TRUE(empty.steps.isEmpty());
    EXPECT_EQ(empty.line, -1);
}

TEST(ForwardedCommandLineParse, cleanPathsAreThoseOfTheFilesOnly)
{
    // Only OpenFile texts and the file field are cleaned: "/x/sub/../b.tex" becomes "/x/b.tex".
    // The SetFile step keeps its text and the line stays 7. A request with no file keeps an empty
    // file.
    const ForwardedCommandLine::Request request = ForwardedCommandLine::withCleanPaths(ForwardedCommandLine::parse(
        QStringLiteral("Tavrel \"/x/./a.tex\" \"-f\" \"/x/sub/../b.tex\" \"-l\" \"7\" ")));
    EXPECT_EQ(request.file, QStringLiteral("/x/b.tex"));
    EXPECT_EQ(request.line, 7);
    ASSERT_EQ(request.steps.size(), 3);
    EXPECT_EQ(request.steps[0].text, QStringLiteral("/x/a.tex"));
    EXPECT_EQ(request.steps[1].kind, Step::SetFile);
    EXPECT_EQ(request.steps[1].text, QStringLiteral("/x/sub/../b.tex")); // as given: only logged
    EXPECT_TRUE(ForwardedCommandLine::withCleanPaths(ForwardedCommandLine::parse(QStringLiteral("Tavrel ")))
                    .file.isEmpty());
}

TEST(ForwardedCommandLineTitle, onlyALongerTitleStartingWithTheCaptionTakesTheHandOver)
{
    // The title must begin, in exact case, with the caption and be longer than it. One trailing
    // blank is enough, while an equal, shorter, lower-case or prefixed title does not take the
    // hand-over.
    const struct {
        QString title;
        bool takes;
    } cases[] = {
        { QStringLiteral("Tavrel XP - [a.tex]"), true },
        { QStringLiteral("Tavrel XP "), true },
        { QStringLiteral("Tavrel XP"), false },
        { QStringLiteral("Tavrel X"), false },
        { QStringLiteral("tavrel xp - [a.tex]"), false },
        { QStringLiteral("My Tavrel XP - [a.tex]"), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForwardedCommandLine::titleTakesHandOver(c.title), c.takes) << c.title.toStdString();
}

} // namespace

// Files named relative to the folder of the start become absolute and
// clean; options and line numbers stay as they are.
TEST(ForwardedCommandLine, FilesBecomeAbsoluteAgainstTheStartFolder)
{
    // Relative files are joined to "/work/doc" and cleaned: "./ch/../one.tex" gives
    // "/work/doc/one.tex" and "../up.tex" gives "/work/up.tex". The leading "-1", the options, the
    // number after "-l" and the absolute path pass unchanged.
    const QStringList given { QStringLiteral("-1"), QStringLiteral("main.tex"), QStringLiteral("-f"),
        QStringLiteral("./ch/../one.tex"), QStringLiteral("-l"), QStringLiteral("12"),
        QStringLiteral("/abs/x.tex"), QStringLiteral("../up.tex") };
    const QStringList expected { QStringLiteral("-1"), QStringLiteral("/work/doc/main.tex"), QStringLiteral("-f"),
        QStringLiteral("/work/doc/one.tex"), QStringLiteral("-l"), QStringLiteral("12"),
        QStringLiteral("/abs/x.tex"), QStringLiteral("/work/up.tex") };
    EXPECT_EQ(ForwardedCommandLine::withAbsoluteFiles(given, QStringLiteral("/work/doc")), expected);
}
