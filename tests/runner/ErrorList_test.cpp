/*
 * Checks the error-list helpers: the output tab captions, filtering scanned entries into the rows
 * each tab shows, the count captions and status texts, sorting rows by a clicked column, reading a
 * line number from text, and turning a name from the log into a file path. The filter test shares
 * one six-entry log, while the sort tests build their own rows and sort them in place. The path
 * tests run in a fixture folder of two empty files, with a finder lambda that records each name it
 * is asked about.
 */
#include "runner/ErrorList.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fifth value is the file name with "./" in front, the form a path takes in a scanned log; an
// empty name still gives "./".
LogEntry entry(const char *file, const char *text, const char *line, const char *category)
{
    return LogEntry { QLatin1String(file), QLatin1String(text), QLatin1String(line), QLatin1String(category),
        QStringLiteral("./") + QLatin1String(file) };
}

QStringList texts(const QList<LogEntry> &entries)
{
    QStringList result;
    for (const LogEntry &e : entries)
        result.append(e.text);
    return result;
}

// The filter cases index these rows 0 to 5: rows 0, 1 and 4 carry a category with "Errors" in it,
// and rows 2, 3 and 5 do not.
const QList<LogEntry> log = {
    entry("a.tex", "Undefined control sequence.", "12", "General Errors"),
    entry("a.tex", "LaTeX Warning: Reference `x' undefined on input line 5.", "5", "Ref. Errors"),
    entry("b.tex", "Overfull \\hbox in paragraph at lines 10--12", "12", "Overfull \\hboxes"),
    entry("b.tex", "LaTeX Warning: Marginpar moved.", "", "General Warnings"),
    entry("", "Missing character: There is no x in font y!", "", "Font Errors"),
    entry("c.tex", "No file c.bbl.", "", "Missing Files"),
};

TEST(OutputTabCaptions, areTheTwelveTabsInOrder)
{
    const QStringList captions = OutputTabCaptions();
    ASSERT_EQ(captions.size(), 12);
    EXPECT_EQ(captions.mid(0, 5),
        QStringList({ QStringLiteral("Shell"), QStringLiteral("Log"), QStringLiteral("Errors"),
            QStringLiteral("Warnings"), QStringLiteral("Ref. Errors") }));
    EXPECT_EQ(captions.at(7), QStringLiteral("Overfull \\hboxes"));
    EXPECT_EQ(captions.at(11), QStringLiteral("Font Errors"));
}

TEST(FilterErrorList, showsEachTabItsEntriesInLogOrder)
{
    // Tabs 0 and 1 (Shell, Log) list nothing. Tab 2 takes every row in an error category and tab 3
    // all the rest. Tabs 4, 7 and 11 take only the rows of their own category, and tab 12 is past
    // the last caption and gives nothing.
    const struct {
        int tab;
        QList<int> rows;
    } cases[] = {
        { 0, {} },
        { 1, {} },
        { 2, { 0, 1, 4 } },
        { 3, { 2, 3, 5 } },
        { 4, { 1 } },
        { 5, { 5 } },
        { 6, {} },
        { 7, { 2 } },
        { 11, { 4 } },
        { 12, {} },
    };
    for (const auto &c : cases) {
        QStringList expected;
        for (int row : c.rows)
            expected.append(log.at(row).text);
        EXPECT_EQ(texts(FilterErrorList(log, c.tab)), expected) << "tab " << c.tab;
    }
    EXPECT_EQ(FilterErrorList(log, 2).first(), log.first()); // whole entries, path included
}

TEST(ErrorListCaptions, carryTheCounts)
{
    EXPECT_EQ(ErrorsTabCaption(0), QStringLiteral("Errors (0)"));
    EXPECT_EQ(WarningsTabCaption(12), QStringLiteral("Warnings (12)"));
    // The error count comes first, then the warning count.
    EXPECT_EQ(ScanFinishedText(2, 1), QStringLiteral("Reading logfile finished: 2 Errors / 1 Warnings."));
    EXPECT_EQ(ScanningLogText(), QStringLiteral("Scanning LOG-file..."));
}

TEST(SortErrorList, lineNumbersSortAsNumbersAndEachClickReverses)
{
    QList<LogEntry> rows = {
        entry("a", "t1", "9", "x"),
        entry("a", "t2", "", "x"),
        entry("a", "t3", "100", "x"),
        entry("a", "t4", "12", "x"),
    };
    ErrorListSort sort;
    SortErrorList(rows, sort);
    EXPECT_EQ(texts(rows), QStringList({ "t1", "t2", "t3", "t4" })) << "no column: unchanged";

    // Ascending by line, the empty line sorts first, then 9, 12 and 100, though as text they would
    // order "100", "12", "9".
    sort.click(ErrorListSort::LineNo);
    EXPECT_TRUE(sort.ascending);
    SortErrorList(rows, sort);
    EXPECT_EQ(texts(rows), QStringList({ "t2", "t1", "t4", "t3" }));

    sort.click(ErrorListSort::LineNo);
    SortErrorList(rows, sort);
    EXPECT_EQ(texts(rows), QStringList({ "t3", "t4", "t1", "t2" }));

    // The direction flips on any column's click.
    sort.click(ErrorListSort::Text);
    // Two clicks left the sort descending, so this third click, on another column, makes it
    // ascending again.
    EXPECT_TRUE(sort.ascending);
}

TEST(SortErrorList, textColumnsCompareCaseSensitively)
{
    QList<LogEntry> rows = { entry("b.tex", "x", "", "General Errors"),
        entry("B.tex", "y", "", "Ref. Errors"), entry("a.tex", "z", "", "Font Errors") };
    const ErrorListSort byFile { ErrorListSort::File, true };
    SortErrorList(rows, byFile);
    EXPECT_EQ(texts(rows), QStringList({ "y", "z", "x" })); // "B" before "a" before "b"

    const ErrorListSort byTypeDown { ErrorListSort::Type, false };
    SortErrorList(rows, byTypeDown);
    EXPECT_EQ(texts(rows), QStringList({ "y", "x", "z" }));
    // With column 7, errorsCompare ranks these two rows equal although their files, texts and
    // types differ.
    EXPECT_EQ(errorsCompare(rows[0], rows[1], ErrorListSort { 7, true }), 0);
}

TEST(ErrorLineOf, readsFromTheFirstToTheLastDigit)
{
    EXPECT_EQ(ErrorLineOf(QStringLiteral("12")), 12);
    EXPECT_EQ(ErrorLineOf(QString()), 0);
    EXPECT_EQ(ErrorLineOf(QStringLiteral("l.7")), 7);
    // The span from the first to the last digit is "10--12", which is no number, so the result is
    // 0 rather than 10 or 12.
    EXPECT_EQ(ErrorLineOf(QStringLiteral("10--12")), 0);
}

// A temporary folder holding empty thesis.tex and chapters/intro.tex. Paths are compared in native
// separator form, and lastTarget is thesis.tex in that folder.
class ResolveLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("chapters")));
        for (const char *name : { "thesis.tex", "chapters/intro.tex" }) {
            QFile file(dir_.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString path(const char *name) const
    {
        return QDir::toNativeSeparators(dir_.filePath(QLatin1String(name)));
    }
    QString lastTarget() const { return path("thesis.tex"); }

    QTemporaryDir dir_;
};

TEST_F(ResolveLogFileTest, findsNamesBesideTheLastTargetThenAsksTheFinder)
{
    QStringList asked;
    const auto finder = [&asked, this](const QString &name) {
        asked.append(name);
        return name == QLatin1String("article.cls") ? path("chapters/intro.tex") : name;
    };
    EXPECT_EQ(ResolveLogFile(QStringLiteral("thesis.tex"), lastTarget(), finder), path("thesis.tex"));
    EXPECT_EQ(ResolveLogFile(QStringLiteral("./chapters/intro.tex"), lastTarget(), finder),
        path("chapters/intro.tex"));
    EXPECT_EQ(ResolveLogFile(path("chapters/intro.tex"), QString(), finder), path("chapters/intro.tex"));
    // None of the three names above reached the finder. A name beside the last target, a ./ path
    // from there, and an absolute path with no last target are all found directly.
    EXPECT_TRUE(asked.isEmpty());

    // article.cls is not beside the last target, so the finder is asked and its answer is taken.
    EXPECT_EQ(
        ResolveLogFile(QStringLiteral("article.cls"), lastTarget(), finder), path("chapters/intro.tex"));
    // The finder's echo of a name it does not know is no file.
    EXPECT_EQ(ResolveLogFile(QStringLiteral("./missing.tex"), lastTarget(), finder), QString());
    EXPECT_EQ(asked, QStringList({ "article.cls", "./missing.tex" }));
    EXPECT_EQ(ResolveLogFile(QString(), lastTarget(), finder), QString());
    EXPECT_EQ(FileNotFoundText(QStringLiteral("x.tex")), QStringLiteral("File x.tex not found."));
}

TEST_F(ResolveLogFileTest, relativeNamesNeverResolveAgainstTheWorkingFolder)
{
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.filePath(QStringLiteral("chapters"))));
    // chapters holds intro.tex and is now the working folder, yet no finder is given and the name
    // is not found there.
    const QString found = ResolveLogFile(QStringLiteral("intro.tex"), lastTarget(), {});
    // The working folder is put back before the check, so a failure does not leave later tests
    // running in chapters.
    QDir::setCurrent(old);
    EXPECT_EQ(found, QString());
}

} // namespace
