// Where the error list places TeX's errors, with TeX as the judge: asked
// with -file-line-error, TeX names the file and line of every error in the
// message itself ("./ch.tex:5: Undefined control sequence."). The scan of
// the ordinary log of the same document must place each error there, and
// each undefined reference or citation at a line that names its key.

#include "runner/LogReader.h"
#include "runner/LogScanner.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const QString documentsDir = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/attribution/");
const QString logsDir = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/logs/");

// One error as TeX places it.
struct Placed {
    QString path; // as TeX names it, cleaned
    QString line; // empty when the list shows none
    QString message;

    bool operator==(const Placed &) const = default;
    friend void PrintTo(const Placed &p, std::ostream *out)
    {
        *out << p.path.toStdString() << ":" << p.line.toStdString() << ": " << p.message.toStdString();
    }
};

QByteArray unwrapped(QIODevice &device)
{
    LogReader reader(device);
    QByteArray text;
    for (QByteArrayView piece; !(piece = reader.next()).isEmpty();)
        text += piece;
    return text;
}

// The errors of a log written with -file-line-error, in log order.
std::vector<Placed> errorsTeXNames(const QByteArray &log, const QDir &folder)
{
    QBuffer device;
    device.setData(log);
    device.open(QIODevice::ReadOnly);
    static const QRegularExpression errorLine(QStringLiteral("^(.+?):(\\d+): (.*)$"));
    std::vector<Placed> errors;
    for (const QByteArray &bytes : unwrapped(device).split('\n')) {
        const QString line = QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
        // An error TeX met outside any file (at the end of the job) keeps
        // its "!" and names no place.
        if (line.startsWith(QLatin1Char('!'))) {
            errors.push_back({ QString(), QString(), line.mid(2) });
            continue;
        }
        const QRegularExpressionMatch m = errorLine.match(line);
        // Only a real file counts: messages hold colons and digits too.
        if (m.hasMatch() && QFileInfo(folder, m.captured(1)).isFile())
            errors.push_back({ QDir::cleanPath(m.captured(1)), m.captured(2), m.captured(3) });
    }
    return errors;
}

struct ScanChecks {
    std::vector<Placed> errors; // the entries made from "!" lines
    std::vector<QString> misplaced; // references placed at a line that does not name them
    int references = 0;
};

// What the error list shows of a log: its errors, with the lines the list
// jumps to, and a look at each reference warning's line.
ScanChecks scanList(const QString &logPath, const QDir &folder)
{
    ScanChecks checks;
    const LogScanResult result = ScanLogFile(logPath);
    EXPECT_EQ(result.status, LogScanResult::Status::Ok) << logPath.toStdString();
    static const QRegularExpression key(QStringLiteral("[`'](.+?)'"));
    for (const LogEntry &entry : result.entries) {
        if (entry.text.startsWith(QLatin1Char(' '))) {
            checks.errors.push_back({ QDir::cleanPath(QDir::fromNativeSeparators(entry.path)), entry.lineText,
                entry.text.mid(1) });
            continue;
        }
        if (entry.category != QLatin1String("Ref. Errors") || entry.lineText.isEmpty())
            continue;
        ++checks.references;
        const QRegularExpressionMatch named = key.match(entry.text);
        QFile source(QFileInfo(folder, QDir::fromNativeSeparators(entry.path)).filePath());
        QString line;
        if (named.hasMatch() && source.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = source.readAll().split('\n');
            const int n = entry.lineText.toInt();
            if (n >= 1 && n <= lines.size())
                line = QString::fromUtf8(lines[n - 1]);
        }
        if (!named.hasMatch() || !line.contains(named.captured(1)))
            checks.misplaced.push_back(entry.path + QLatin1Char(':') + entry.lineText + QStringLiteral(": ")
                + entry.text);
    }
    return checks;
}

// A list error agrees with TeX's when it names the same file and message
// and, where it shows a line, the same line.
void expectSamePlaces(const std::vector<Placed> &listed, std::vector<Placed> byTeX, const std::string &what)
{
    // An error whose "l." line never comes is listed when the next error
    // comes, so the list has no row for an error that ends the log without
    // one ("==> Fatal error occurred").
    if (listed.size() + 1 == byTeX.size())
        byTeX.pop_back();
    ASSERT_EQ(listed.size(), byTeX.size()) << what << "\nlisted: " << ::testing::PrintToString(listed)
                                           << "\nTeX: " << ::testing::PrintToString(byTeX);
    for (size_t i = 0; i < listed.size(); ++i) {
        Placed expected = byTeX[i];
        if (listed[i].line.isEmpty())
            expected.line.clear();
        EXPECT_EQ(listed[i], expected) << what << ", error " << i + 1;
    }
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

bool pdflatex(const QString &folder, const QStringList &options)
{
    QProcess tex;
    tex.setWorkingDirectory(folder);
    tex.setProcessChannelMode(QProcess::MergedChannels);
    tex.setStandardOutputFile(QProcess::nullDevice());
    tex.start(QStringLiteral("pdflatex"),
        QStringList { QStringLiteral("-interaction=nonstopmode") } + options + QStringList { QStringLiteral("main.tex") });
    return tex.waitForFinished(180000) && QFileInfo::exists(folder + QStringLiteral("/main.log"));
}

// The stored logs of documents that misled the list, with what TeX said of
// them: checked without TeX.
TEST(LogAttribution, storedLogsOfRealDocuments)
{
    const QStringList logs = QDir(logsDir).entryList({ QStringLiteral("*.log") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(logs.isEmpty());
    for (const QString &name : logs) {
        const QString base = logsDir + QFileInfo(name).completeBaseName();
        QFile fle(base + QStringLiteral(".fle"));
        ASSERT_TRUE(fle.open(QIODevice::ReadOnly)) << fle.fileName().toStdString();
        const QDir folder(documentsDir + QFileInfo(name).completeBaseName());
        const ScanChecks checks = scanList(base + QStringLiteral(".log"), folder);
        expectSamePlaces(checks.errors, errorsTeXNames(fle.readAll(), folder), name.toStdString());
        EXPECT_TRUE(checks.misplaced.empty()) << name.toStdString() << ": "
                                              << checks.misplaced.front().toStdString();
    }
}

// The documents compiled now, both ways, with the TeX Live of this machine.
TEST(LogAttribution, documentsCompiledBothWays)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        GTEST_SKIP() << "pdflatex is not on PATH";
    int documents = 0, errors = 0, references = 0;
    for (const QString &name : QDir(documentsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QTemporaryDir work;
        const QString plain = work.filePath(QStringLiteral("plain")), named = work.filePath(QStringLiteral("named"));
        ASSERT_TRUE(copyTree(documentsDir + name, plain) && copyTree(documentsDir + name, named));
        ASSERT_TRUE(pdflatex(plain, {})) << name.toStdString();
        ASSERT_TRUE(pdflatex(named, { QStringLiteral("-file-line-error") })) << name.toStdString();
        QFile fle(named + QStringLiteral("/main.log"));
        ASSERT_TRUE(fle.open(QIODevice::ReadOnly));
        const std::vector<Placed> byTeX = errorsTeXNames(fle.readAll(), QDir(named));
        const ScanChecks checks = scanList(plain + QStringLiteral("/main.log"), QDir(plain));
        expectSamePlaces(checks.errors, byTeX, name.toStdString());
        EXPECT_TRUE(checks.misplaced.empty()) << name.toStdString() << ": "
                                              << checks.misplaced.front().toStdString();
        ++documents;
        errors += int(byTeX.size());
        references += checks.references;
    }
    std::cout << documents << " documents, " << errors << " errors and " << references
              << " references placed as TeX places them\n";
}

} // namespace
