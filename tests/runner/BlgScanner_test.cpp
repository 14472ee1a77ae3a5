/*
 * Tests BlgScanner, which reads a BibTeX log from a QIODevice, reports each message as a LogEntry
 * with its file, text, line and category, and counts errors and warnings. Each test feeds bytes
 * through the local scan helper. That helper collects entries through a ViewSink and copies the
 * scanner's counts and the scan result into a Scan. The entries are then compared as Expected,
 * which leaves out the file-name field. Fixtures from real runs check locations and categories.
 * Inline logs check message forms, line ends, chunk borders, long lines, read failures and how
 * ScanLogFile chooses a scanner by file extension.
 */
#include "runner/BlgScanner.h"

#include "FailingDevice.h"
#include "QtPrinters.h"
#include "TrickleDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// TAVREL_SOURCE_DIR is fixed at build time, so the fixtures are found in the source tree whatever
// the working directory of the test run.
const QString dataDir = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/blg/");

// What a case expects of an entry; the file-name part is checked apart.
struct Expected {
    // path and lineText stay empty for messages that give no location; lineText holds the line
    // number as text, such as "6".
    QString path, text, lineText, category;

    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Expected, field by field
    // and in order.
    bool operator==(const Expected &) const = default;
    // gtest calls PrintTo to show a mismatching Expected as readable text instead of raw bytes.
    friend void PrintTo(const Expected &e, std::ostream *out)
    {
        *out << "{" << e.path.toStdString() << " | " << e.text.toStdString() << " | " << e.lineText.toStdString()
             << " | " << e.category.toStdString() << "}";
    }
};

// These are the category names the scanner reports. The tests that count treat any category
// containing "Error" as an error, so Ref. Errors counts as an error and Missing Files as a
// warning.
const QString refErrors = QStringLiteral("Ref. Errors");
const QString missingFiles = QStringLiteral("Missing Files");
const QString warnings = QStringLiteral("General Warnings");
const QString errors = QStringLiteral("General Errors");

// Everything one scan produced: entries in report order, the scanner's two counts, and the return
// value of scan, which is false after a read error.
struct Scan {
    std::vector<LogEntry> entries;
    int errors = 0, warnings = 0;
    bool read = false;

    // Drops the file field so that cases can be written as four strings; file is checked
    // separately where it matters.
    std::vector<Expected> expected() const
    {
        std::vector<Expected> result;
        for (const LogEntry &e : entries)
            result.push_back({ e.path, e.text, e.lineText, e.category });
        return result;
    }
};

// Each LogEntryView is turned into an owned LogEntry inside the callback. The counts are read only
// after scan returns, so they cover the whole log.
Scan scan(QIODevice &device)
{
    Scan result;
    BlgScanner scanner;
    result.read = scanner.scan(device, LogScanner::ViewSink([&result](const LogEntryView &entry) {
        result.entries.push_back(entry.toEntry());
    }));
    result.errors = scanner.errorCount();
    result.warnings = scanner.warningCount();
    return result;
}

// Takes the bytes by value because QBuffer needs a non-const QByteArray; the local copy lives for
// the whole scan.
Scan scan(QByteArray log)
{
    QBuffer device(&log);
    device.open(QIODevice::ReadOnly);
    return scan(device);
}

// A fixture that cannot be opened fails the test but still returns what readAll gives, so the
// caller goes on with an empty log.
QByteArray fixture(const QString &name)
{
    QFile file(dataDir + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read fixture " << name.toStdString();
    return file.readAll();
}

// Expected paths with folders are built with the platform's separators, so sub/more.bib is written
// with a backslash on Windows.
QString native(const char *path)
{
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

// The logs of real BibTeX runs (tests/data/runner/blg/make-blg.sh).
TEST(BlgScanner, databaseMessagesOfARealRun)
{
    const Scan result = scan(fixture(QStringLiteral("doc.blg")));
    EXPECT_TRUE(result.read);
    // more.bib sits in a subfolder, so its entries must carry the native path sub/more.bib.
    const QString refs = QStringLiteral("refs.bib"), more = native("sub/more.bib");
    const std::vector<Expected> expected {
        { refs, QStringLiteral("Warning--string name \"acm\" is undefined"), QStringLiteral("6"), warnings },
        { refs, QStringLiteral("I was expecting a `,' or a `}'"), QStringLiteral("12"), errors },
        { refs, QStringLiteral("Warning--I'm ignoring emptyj's extra \"author\" field"), QStringLiteral("21"), warnings },
        { refs, QStringLiteral("Repeated entry"), QStringLiteral("31"), errors },
        { more, QStringLiteral("Warning--string name \"undefstr\" is undefined"), QStringLiteral("3"), warnings },
        { more, QStringLiteral("I was expecting a `,' or a `}'"), QStringLiteral("5"), errors },
        { {}, QStringLiteral("A bad cross reference---entry \"child\" refers to entry \"nosuchparent\", which doesn't exist"), {}, errors },
        { {}, QStringLiteral("Warning--I didn't find a database entry for \"missingkey\""), {}, refErrors },
        { {}, QStringLiteral("Warning--I didn't find a database entry for \"nosuchparent\""), {}, refErrors },
        { {}, QStringLiteral("Warning--to sort, need author or key in more"), {}, warnings },
        { {}, QStringLiteral("Warning--empty title in broken"), {}, warnings },
        { {}, QStringLiteral("Warning--empty journal in broken"), {}, warnings },
        { {}, QStringLiteral("Warning--empty year in broken"), {}, warnings },
        { {}, QStringLiteral("Warning--empty journal in emptyj"), {}, warnings },
        { {}, QStringLiteral("Warning--empty publisher in knuth84"), {}, warnings },
    };
    // Comparing whole vectors checks the order and the number of entries as well as their
    // contents.
    EXPECT_EQ(result.expected(), expected);
    // BibTeX's four errors, and the two citations without an entry.
    EXPECT_EQ(result.errors, 6);
    // 9 warnings: three with a location in the .bib files and six without; the 15 entries are
    // these plus the 6 errors.
    EXPECT_EQ(result.warnings, 9);
    ASSERT_EQ(result.entries.size(), expected.size());
    // file is the bare name even when path includes a folder. Entry 4 has the path sub/more.bib
    // but the file more.bib, and entry 7, which has no location, has an empty file.
    EXPECT_EQ(result.entries[0].file, QStringLiteral("refs.bib"));
    EXPECT_EQ(result.entries[4].file, QStringLiteral("more.bib"));
    EXPECT_EQ(result.entries[7].file, QString());
}

TEST(BlgScanner, auxAndStyleMessagesOfRealRuns)
{
    // Each fixture is a log from a BibTeX run that fails in the .aux file, the databases or the
    // style file.
    const struct {
        const char *fixture;
        std::vector<Expected> expected;
    } cases[] = {
        { "empty.blg",
            {
                { QStringLiteral("empty.aux"), QStringLiteral("I found no \\citation commands"), {}, errors },
                { QStringLiteral("empty.aux"), QStringLiteral("I found no \\bibdata command"), {}, errors },
                { QStringLiteral("empty.aux"), QStringLiteral("I found no \\bibstyle command"), {}, errors },
            } },
        // "file" would make these missing files, a warning category.
        { "nodb.blg",
            {
                { QStringLiteral("nodb.aux"), QStringLiteral("I couldn't open database file nosuch.bib"), QStringLiteral("4"), errors },
                { QStringLiteral("nodb.aux"), QStringLiteral("I found no database files"), {}, errors },
                { {}, QStringLiteral("Warning--I didn't find a database entry for \"knuth84\""), {}, refErrors },
            } },
        { "nobst.blg",
            {
                { QStringLiteral("nobst.aux"), QStringLiteral("I couldn't open style file nosuchstyle.bst"), QStringLiteral("3"), errors },
                { QStringLiteral("nobst.aux"), QStringLiteral("I found no style file"), {}, errors },
            } },
        // The style interpreter puts its location on the line after the
        // message; "style-file" makes the first warning a missing file.
        { "style.blg",
            {
                { native("sub/more.bib"), QStringLiteral("Warning--entry type for \"more\" isn't style-file defined"), QStringLiteral("1"), missingFiles },
                { native("sub/more.bib"), QStringLiteral("I was expecting a `,' or a `}'"), QStringLiteral("5"), errors },
                { QStringLiteral("style.bst"), QStringLiteral("Warning--\"abc}\" isn't a brace-balanced string for entry more"), QStringLiteral("6"), warnings },
                { QStringLiteral("style.bst"), QStringLiteral("You can't pop an empty literal stack for entry more"), QStringLiteral("7"), errors },
                { QStringLiteral("style.bst"), QStringLiteral("\"x\" is a string literal, not an integer,"), QStringLiteral("8"), errors },
                { QStringLiteral("style.bst"), QStringLiteral("nosuchfunction is an unknown function"), QStringLiteral("9"), errors },
            } },
    };
    for (const auto &c : cases) {
        const Scan result = scan(fixture(QString::fromUtf8(c.fixture)));
        EXPECT_EQ(result.expected(), c.expected) << c.fixture;
        // Counts are derived from the expected categories. For style.blg, one Missing Files entry,
        // four General Errors and one General Warnings give 4 errors and 2 warnings.
        int errorCount = 0;
        for (const Expected &e : c.expected)
            errorCount += e.category.contains(QLatin1String("Error")) ? 1 : 0;
        EXPECT_EQ(result.errors, errorCount) << c.fixture;
        EXPECT_EQ(result.warnings, int(c.expected.size()) - errorCount) << c.fixture;
    }
}

TEST(BlgScanner, messageForms)
{
    // The cases check several rules. Summary and statistics lines make no entry, and a location
    // joins the message before it unless a blank line comes between. A location needs both a
    // number and a file name. The file name runs to the end of the line even when it has blanks
    // and dashes. The category follows the text, and a continuation line is joined to its message
    // with a blank.
    const struct {
        const char *name;
        QByteArray log;
        std::vector<Expected> expected;
    } cases[] = {
        { "summary and statistics are no entries",
            "(There were 2 error messages)\n(There was 1 warning)\nYou've used 3 entries,\nwarning$ -- 6\n", {} },
        { "a warning at the end of a log without a final break",
            "Warning--empty year in x", { { {}, QStringLiteral("Warning--empty year in x"), {}, warnings } } },
        { "a warning with its location on the same line",
            "Warning--odd--line 3 of file a.bib\n", { { QStringLiteral("a.bib"), QStringLiteral("Warning--odd"), QStringLiteral("3"), warnings } } },
        { "a location line after a blank line belongs to nothing",
            "Warning--x\n\n--line 3 of file a.bib\n", { { {}, QStringLiteral("Warning--x"), {}, warnings } } },
        { "a file name with blanks and dashes",
            "Oops---line 7 of file my --line 2 of file.bib\n",
            { { QStringLiteral("my --line 2 of file.bib"), QStringLiteral("Oops"), QStringLiteral("7"), errors } } },
        { "an incomplete location is text",
            "Oops---line of file a.bib\nBad---line 4 of file \n", {} },
        { "an error about a citation stays in its category",
            "Citation trouble---line 2 of file a.aux\n", { { QStringLiteral("a.aux"), QStringLiteral("Citation trouble"), QStringLiteral("2"), refErrors } } },
        { "a warning about a Reference stays a warning",
            "Warning--empty year in Reference1\n", { { {}, QStringLiteral("Warning--empty year in Reference1"), {}, warnings } } },
        { "a fatal overflow",
            "Sorry---you've exceeded BibTeX's hash size 100\n(That was a fatal error)\n",
            { { {}, QStringLiteral("Sorry---you've exceeded BibTeX's hash size 100"), {}, errors } } },
        { "a nested cross reference is one warning",
            "Warning--you've nested cross references--entry \"a\"\nrefers to entry \"b\", which also refers to something\n",
            { { {},
                QStringLiteral("Warning--you've nested cross references--entry \"a\" refers to entry \"b\", which also refers to something"),
                {}, warnings } } },
    };
    for (const auto &c : cases) {
        const Scan result = scan(c.log);
        // Every case is read to the end, whether it yields entries or not.
        EXPECT_TRUE(result.read) << c.name;
        EXPECT_EQ(result.expected(), c.expected) << c.name;
    }
}

TEST(BlgScanner, lineEndsAndPiecesDoNotMatter)
{
    // Joining two fixtures gives one log with both database and style messages; its scan with LF
    // breaks is the reference.
    const QByteArray lf = fixture(QStringLiteral("doc.blg")) + fixture(QStringLiteral("style.blg"));
    const Scan expected = scan(lf);
    for (const char *end : { "\r\n", "\r" }) {
        QByteArray log = lf;
        log.replace('\n', end);
        // Piece sizes from one byte up to 4096 move the read borders across line breaks, including
        // between a CR and its LF.
        for (const qint64 piece : { 1, 2, 7, 4096 }) {
            TrickleDevice device(log, piece);
            // Unbuffered keeps QIODevice from reading ahead on its own, so the scanner's reads go
            // to TrickleDevice.
            device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            const Scan got = scan(device);
            // Whole LogEntry values are compared, file field included; end[1] is non-zero only for
            // "\r\n", which labels the failure.
            EXPECT_EQ(got.entries, expected.entries) << (end[1] ? "CR LF" : "CR") << " in pieces of " << piece;
        }
    }
}

TEST(BlgScanner, aCrLfAcrossChunksIsOneBreak)
{
    // The CR ends the first chunk and its LF starts the second: an empty
    // line between would part the warning from its location.
    QByteArray log = QByteArray(BlgScanner::ChunkSize - 12, 'x') + "\nWarning--x\r\n--line 3 of file a.bib\r\n";
    // A prefix of ChunkSize - 12 'x' bytes plus "\nWarning--x" (11 bytes) puts the CR at index
    // ChunkSize - 1, the last byte of the first chunk. The assert guards this arithmetic.
    ASSERT_EQ(log.indexOf('\r'), BlgScanner::ChunkSize - 1);
    const Scan result = scan(log);
    const std::vector<Expected> expected { { QStringLiteral("a.bib"), QStringLiteral("Warning--x"), QStringLiteral("3"), warnings } };
    EXPECT_EQ(result.expected(), expected);
}

TEST(BlgScanner, aLongLineIsCutAndTheScanGoesOn)
{
    // The message text is twice MaxTextBytes long. The scanner must keep only the first part,
    // still attach the next line's location, and then read the following message normally.
    const QByteArray log = "Warning--" + QByteArray(LogScanner::MaxTextBytes * 2, 'x') + "\n--line 5 of file a.bib\nRepeated entry---line 9 of file a.bib\n";
    const Scan result = scan(log);
    ASSERT_EQ(result.entries.size(), 2u);
    // With ASCII 'x' each byte is one QChar, so the cut text has exactly MaxTextBytes characters.
    EXPECT_EQ(result.entries[0].text.size(), LogScanner::MaxTextBytes);
    EXPECT_EQ(result.entries[0].lineText, QStringLiteral("5"));
    EXPECT_EQ(result.entries[1].text, QStringLiteral("Repeated entry"));
}

TEST(BlgScanner, aReadErrorKeepsWhatWasFound)
{
    const QByteArray log = "Warning--empty year in a\nRepeated entry---line 9 of file a.bib\nWarning--empty year in b\n";
    // The device fails 12 bytes into the third line. Only the first two messages are reported: one
    // warning and one error.
    FailingDevice device(log, log.indexOf("Warning--empty year in b") + 12);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const Scan result = scan(device);
    // scan returns false on the failure, but the entries found before it are kept and counted.
    EXPECT_FALSE(result.read);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(result.warnings, 1);
}

TEST(BlgScanner, theLogScannerChoosesByExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray log = fixture(QStringLiteral("nodb.blg"));
    const auto write = [&](const QString &name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(log);
        return file.fileName();
    };
    // The extension is matched without regard to case: .blg, .BLG and .Blg all choose the BibTeX
    // scanner.
    for (const char *name : { "a.blg", "b.BLG", "c.Blg" }) {
        const LogScanResult result = ScanLogFile(write(QString::fromUtf8(name)));
        EXPECT_EQ(result.status, LogScanResult::Status::Ok) << name;
        // nodb.blg gives three entries, all counted as errors, since Ref. Errors is an error
        // category.
        EXPECT_EQ(result.entries.size(), 3u) << name;
        EXPECT_EQ(result.errorCount, 3) << name;
        EXPECT_EQ(result.warningCount, 0) << name;
    }
    // The same text under another name, and not from a file, is a LaTeX log.
    EXPECT_TRUE(ScanLogFile(write(QStringLiteral("d.log"))).entries.empty());
    // .blg must be the last suffix; e.blg.log is read as a LaTeX log and yields nothing.
    EXPECT_TRUE(ScanLogFile(write(QStringLiteral("e.blg.log"))).entries.empty());
    QByteArray bytes = log;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A plain LogScanner on a buffer has no file name to choose by, so it reads the bytes as a
    // LaTeX log and finds no entries.
    LogScanner scanner;
    int count = 0;
    scanner.scan(buffer, LogScanner::EntrySink([&count](const LogEntry &) { ++count; }));
    EXPECT_EQ(count, 0);
}

TEST(BlgScanner, emptyLogHasNoEntries)
{
    // An empty log is a successful read with both counts at zero.
    const Scan result = scan(QByteArray());
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.entries.empty());
    EXPECT_EQ(result.errors + result.warnings, 0);
}

} // namespace
