/*
 * Tests LogScanner, which walks a log, follows the files TeX opens and closes by their
 * parentheses, and reports each error and warning with its file, message, line and category.
 * Inline logs pin single rules, and a stored log of a broken document checks totals and hard
 * cases. Further cases cover line-end styles, the text-length and stack-depth limits, read
 * failures, ScanLogFile's open failures and findings classified later. The scan helper gathers
 * entries through an entry sink and reads the counts once scan returns.
 */
#include "runner/LogScanner.h"

#include "FailingDevice.h"
#include "QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

const QString dataDir = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/");

// What a case expects of an entry; the file-name part is checked apart.
struct Expected {
    QString path, text, lineText, category;

    bool operator==(const Expected &) const = default;
    friend void PrintTo(const Expected &e, std::ostream *out)
    {
        *out << "{" << e.path.toStdString() << " | " << e.text.toStdString() << " | " << e.lineText.toStdString()
             << " | " << e.category.toStdString() << "}";
    }
};

struct Scan {
    std::vector<LogEntry> entries;
    int errors = 0, warnings = 0;
    // Holds what scan returned, which is false after a read error.
    bool read = false;
};

Scan scan(QIODevice &device)
{
    Scan result;
    LogScanner scanner;
    result.read = scanner.scan(device, LogScanner::EntrySink([&result](const LogEntry &entry) {
        result.entries.push_back(entry);
    }));
    result.errors = scanner.errorCount();
    result.warnings = scanner.warningCount();
    return result;
}

// Taken by value because QBuffer needs a non-const array to point at.
Scan scan(QByteArray log)
{
    QBuffer device(&log);
    device.open(QIODevice::ReadOnly);
    return scan(device);
}

QByteArray fixture(const QString &name)
{
    QFile file(dataDir + name);
    // A fixture that fails to open is a test failure, and the empty readAll result then feeds the
    // scan.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

std::vector<Expected> summary(const std::vector<LogEntry> &entries)
{
    std::vector<Expected> out;
    for (const LogEntry &e : entries)
        out.push_back({ e.path, e.text, e.lineText, e.category });
    return out;
}

const QString generalErrors = QStringLiteral("General Errors");
const QString generalWarnings = QStringLiteral("General Warnings");

TEST(LogScanner, rulesOfTheScan)
{
    // Paths stay as the log writes them, with the leading "./". An error's text keeps a blank
    // where its "!" was.
    const QString a = QStringLiteral("./a.tex");
    // An error takes its file from the stack at its l. line, and the parentheses in the source and
    // help it quotes open nothing. An error with no l. line is listed when the next error comes,
    // and the last such error is lost. An l. line after a warning adds a second entry as a general
    // error. A trigger word counts inside another word, and text one message took is not
    // classified again. A message ends with its log line, so a wrapped overfull box has no line
    // number.
    const struct {
        const char *name;
        QByteArray log;
        std::vector<Expected> expected;
    } cases[] = {
        { "an error and its l. line two lines later",
            "(./a.tex\n! Undefined control sequence.\n<recently read> \\foo \nl.12 \\foo\n",
            { { a, " Undefined control sequence.", "12", generalErrors } } },
        { "the file is the one open at the l. line",
            "(./a.tex\n! First.\nl.2 x\n\n(./b.tex\n! Second.\nl.3 y\n",
            { { a, " First.", "2", generalErrors }, { "./b.tex", " Second.", "3", generalErrors } } },
        { "the source and help an error quotes open and close no file",
            "(./a.tex\n! Missing \\right. inserted.\n<inserted text> \n\\right .\nl.10 \\[ \\left( x \\]\n"
            "(See the <inserted text> above.) ) (\n\n(./b.tex)\n! Undefined control sequence.\nl.11 \\foo\n",
            { { a, " Missing \\right. inserted.", "10", generalErrors },
                { a, " Undefined control sequence.", "11", generalErrors } } },
        { "a LaTeX error's block goes on over the empty line before its l. line",
            "(./a.tex\n! LaTeX Error: File `x' not found.\n\nSee the LaTeX manual.\n\nl.4 \\input{(x}\n"
            "Help (text.\n\n(./b.tex\nWarning: in b\n",
            { { a, " LaTeX Error: File `x' not found.", "4", generalErrors },
                { "./b.tex", "Warning: in b", "", generalWarnings } } },
        { "an error's block ends at an empty line in any line-end style",
            "(./a.tex\r\n! One.\r\nl.1 (\r\n\r\n(./b.tex)\r\n! Two.\rl.2 (\r\r(./c.tex\rWarning: c\r",
            { { a, " One.", "1", generalErrors }, { a, " Two.", "2", generalErrors },
                { "./c.tex", "Warning: c", "", generalWarnings } } },
        { "an error without l. line is added at the next; the last is lost",
            "(./a.tex\n! First.\n! Second.\n",
            { { a, " First.", "", generalErrors } } },
        { "! and l. count only at the start of a line",
            "(./a.tex\n! Oops.\nsee l.5 and al.6 ! no\nl.7\n",
            { { a, " Oops.", "7", generalErrors } } },
        { "an l. line takes the last message, whatever made it",
            "(./a.tex\nLaTeX Warning: Label(s) may have changed.\nl.7 x\n",
            { { a, "LaTeX Warning: Label(s) may have changed.", "", generalWarnings },
                { a, ": Label(s) may have changed.", "7", generalErrors } } },
        { "a trigger inside a word counts",
            "(./a.tex\nxOverfull \\hbox at lines 1--2\n",
            { { a, "Overfull \\hbox at lines 1--2", "2", "Overfull \\hboxes" } } },
        { "what a message took is not looked at again",
            "(./a.tex\nLaTeX Warning: Overfull and Underfull (!) No file x\n",
            { { a, "LaTeX Warning: Overfull and Underfull (!) No file x", "", "Missing Files" } } },
        { "font messages have no line number, missing characters do",
            "(./a.tex\nLaTeX Font Warning: Font shape undefined on input line 5.\n"
            "LaTeX Font Info:    Loaded on input line 6.\nMissing character: There is no x in font cmr10 on line 7\n",
            { { a, "LaTeX Font Warning: Font shape undefined on input line 5.", "", "Font Warnings" },
                { a, "LaTeX Font Info: Loaded on input line 6.", "", "Font Infos" },
                { a, "Missing character: There is no x in font cmr10 on line 7", "7", "Font Errors" } } },
        { "a message ends with its log line whatever its braces; blanks collapse",
            "(./a.tex (./b.tex\n! Missing {   inserted.\nl.3 $x^}$\n\n)\nOverfull \\hbox (1pt\ntoo wide) at lines 4--5\n",
            { { "./b.tex", " Missing { inserted.", "3", generalErrors },
                { a, "Overfull \\hbox (1pt", "", "Overfull \\hboxes" } } },
        { "two words join only at the blank between them",
            "(./a.tex (./b.cfg Configuration for TeX Live)\nWarning: in a\nLaTeX\n! Undefined.\nl.9 x\n",
            { { a, "Warning: in a", "", generalWarnings }, { a, " Undefined.", "9", generalErrors } } },
        { "the header before the first parenthesis is skipped",
            "Warning: not seen\n(./a.tex\nWarning: seen\n",
            { { a, "Warning: seen", "", generalWarnings } } },
        { "without any parenthesis the whole log is header", "Warning: not seen\n! Not seen.\nl.3\n", {} },
        { "a closing parenthesis with an empty stack does nothing",
            "(./a.tex) ) )\nWarning: x\n(./b.tex\nWarning: y\n",
            { { "", "Warning: x", "", generalWarnings }, { "./b.tex", "Warning: y", "", generalWarnings } } },
        { "empty", "", {} },
    };
    // summary leaves out each entry's file field, which realLatexLog checks.
    for (const auto &c : cases)
        EXPECT_EQ(summary(scan(c.log).entries), c.expected) << c.name;
}

TEST(LogScanner, realLatexLog)
{
    // Each wanted entry must appear somewhere among the results, in any order.
    const Scan result = scan(fixture(QStringLiteral("broken.log")));
    ASSERT_TRUE(result.read);
    const QString main = QStringLiteral("./broken.tex");
    const QString intro = QStringLiteral("./chapters/intro.tex");
    // TeX wrapped this name at 79 bytes in the log.
    const QString methods
        = QStringLiteral("./chapters/a-rather-long-folder-name-so-that-tex-wraps-the-path-of-this-file/methods.tex");
    const Expected wanted[] = {
        { main, "No file broken.aux.", "", "Missing Files" },
        { main, "LaTeX Warning: `h' float specifier changed to `ht'.", "", "Float Warnings" },
        { intro, " Undefined control sequence.", "4", generalErrors },
        { intro, "LaTeX Warning: Reference `sec:missing' on page 1 undefined on input line 2.", "2", "Ref. Errors" },
        { intro, "Overfull \\hbox (98.41579pt too wide) detected at line 3", "3", "Overfull \\hboxes" },
        { methods, " Missing } inserted.", "3", generalErrors },
        { main, "Overfull \\hbox (203.38112pt too wide) in paragraph at lines 7--7", "7", "Overfull \\hboxes" },
        // TeX broke this warning over two lines.
        { main,
            "LaTeX Warning: Citation "
            "`averyveryveryveryveryveryveryveryveryveryveryveryveryveryveryverylongcitationkey' on page 1 "
            "undefined on input line 8.",
            "8", "Ref. Errors" },
        { main, "Warning: Citation `x' on page 1 undefined on input line 12.", "12", "Ref. Errors" },
        // The log is not valid UTF-8 there, so it is read as Latin-1.
        { main, "Missing character: There is no \u0080 in font cmr10!", "", "Font Errors" },
    };
    const std::vector<Expected> got = summary(result.entries);
    for (const Expected &e : wanted)
        EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << ::testing::PrintToString(e);

    // 13 errors and 30 warnings add up to the 43 entries, so every entry counts as one or the
    // other.
    EXPECT_EQ(result.entries.size(), 43u);
    EXPECT_EQ(result.errors, 13);
    EXPECT_EQ(result.warnings, 30);
    // The file field must equal the part of the path after its last native separator.
    for (const LogEntry &e : result.entries)
        EXPECT_EQ(e.file, e.path.mid(e.path.lastIndexOf(QDir::separator()) + 1));

    // An error whose message opens a brace ends with its line.
    EXPECT_NE(std::find(got.begin(), got.end(), Expected { methods, " Missing { inserted.", "3", generalErrors }),
        got.end());
}

TEST(LogScanner, lineEndsDoNotChangeTheEntries)
{
    const QByteArray lf = fixture(QStringLiteral("broken.log"));
    const Scan expected = scan(lf);
    for (const char *end : { "\r\n", "\r" }) {
        QByteArray log = lf;
        // Every LF becomes CR LF or a lone CR, and the entries must compare equal to those of the
        // LF scan.
        log.replace('\n', end);
        const Scan got = scan(log);
        // end[1] is non-zero only for "\r\n", which picks the case label.
        EXPECT_EQ(got.entries, expected.entries) << (end[1] ? "CR LF" : "CR");
    }
}

TEST(LogScanner, bibtexLogHasNothingTheScanKnows)
{
    // BibTeX writes "Warning--", so no word of its log matches.
    const Scan result = scan(fixture(QStringLiteral("broken.blg")));
    // The read still succeeds and only finds nothing.
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.entries.empty());
}

TEST(LogScanner, aLongMessageIsCutAndTheScanGoesOn)
{
    const QByteArray log = "(./a.tex\n! " + QByteArray(LogScanner::MaxTextBytes * 2, 'x') + "\nl.5 y\nWarning: after\n";
    const Scan result = scan(log);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].text, QLatin1Char(' ') + QString(LogScanner::MaxTextBytes - 1, QLatin1Char('x')));
    EXPECT_EQ(result.entries[0].lineText, QStringLiteral("5"));
    EXPECT_EQ(result.entries[1].text, QStringLiteral("Warning: after"));
}

TEST(LogScanner, beyondTheStackLimitOuterFilesAreOnlyCounted)
{
    // depth is MaxStackLevels + 100 nested opens "(f0 ", "(f1 ", and so on, each name ending at
    // its blank, followed by the same number of closes.
    const int depth = int(LogScanner::MaxStackLevels) + 100;
    QByteArray log = "(./outer.tex\n";
    for (int i = 0; i < depth; ++i)
        log += "(f" + QByteArray::number(i) + ' ';
    log += "\nWarning: deep\n" + QByteArray(depth, ')') + "\nWarning: back\n)\n(./b.tex\nWarning: b\n";
    const Scan result = scan(log);
    ASSERT_EQ(result.entries.size(), 3u);
    // The innermost open file, f followed by depth - 1, still names the deep warning.
    EXPECT_EQ(result.entries[0].path, QStringLiteral("f") + QString::number(depth - 1));
    EXPECT_EQ(result.entries[1].path, QString()); // would be ./outer.tex without the limit
    EXPECT_EQ(result.entries[2].path, QStringLiteral("./b.tex"));
}

TEST(LogScanner, aReadErrorKeepsWhatWasFound)
{
    const QByteArray log = "(./a.tex\nWarning: one\nWarning: two\n";
    // The device fails at the offset where "Warning: two" starts, so only the first warning is
    // read.
    FailingDevice device(log, log.indexOf("Warning: two"));
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const Scan result = scan(device);
    // scan reports the failure by returning false, yet the entry and the count found before it
    // stay.
    EXPECT_FALSE(result.read);
    ASSERT_EQ(result.entries.size(), 1u);
    EXPECT_EQ(result.entries[0].text, QStringLiteral("Warning: one"));
    EXPECT_EQ(result.warnings, 1);
}

TEST(LogScanner, scanLogFileReportsALogItCannotOpen)
{
    // ScanLogFile on the same fixture gives the totals the stream scan gave.
    const LogScanResult found = ScanLogFile(dataDir + QStringLiteral("broken.log"));
    EXPECT_EQ(found.status, LogScanResult::Status::Ok);
    EXPECT_EQ(found.entries.size(), 43);
    EXPECT_EQ(found.errorCount, 13);
    EXPECT_EQ(found.warningCount, 30);

    QTemporaryDir dir;
    // A path that does not exist and a path that is a folder both fail to open, with the path
    // quoted in the error text and nothing scanned.
    for (const QString &path : { dir.filePath(QStringLiteral("missing.log")), dir.path() }) {
        const LogScanResult result = ScanLogFile(path);
        EXPECT_EQ(result.status, LogScanResult::Status::CannotOpen) << path.toStdString();
        EXPECT_EQ(result.error, QStringLiteral("Error reading ") + path + QStringLiteral("!"));
        EXPECT_TRUE(result.entries.isEmpty());
        EXPECT_EQ(result.errorCount + result.warningCount, 0);
    }
}

// Entries the scan leaves unclassified and that are classified later are
// the entries of the ordinary scan, for a LaTeX and a BibTeX log.
TEST(LogScanner, findingsClassifyToTheSameEntries)
{
    // Each log is scanned once through a finding sink that classifies every finding into an entry,
    // and once by ScanLogFile. The two lists must match in order.
    for (const QString &name : { QStringLiteral("broken.log"), QStringLiteral("broken.blg") }) {
        QFile file(dataDir + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<LogEntry> later;
        LogScanner scanner;
        EXPECT_TRUE(scanner.scan(file, LogScanner::FindingSink([&later](const LogFinding &finding) {
            later.push_back(finding.classified().toEntry());
        })));
        // With a finding sink, the scanner's own counts stay zero.
        EXPECT_EQ(scanner.errorCount() + scanner.warningCount(), 0);
        const LogScanResult now = ScanLogFile(dataDir + name);
        // Both logs must yield findings, so two empty lists cannot pass the equality below.
        EXPECT_FALSE(later.empty());
        EXPECT_EQ(later, std::vector<LogEntry>(now.entries.begin(), now.entries.end())) << name.toStdString();
    }
}

} // namespace
