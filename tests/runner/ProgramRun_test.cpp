#include "runner/ProgramRun.h"

#include "QtPrinters.h"
#include "base/DefaultSettings.h"
#include "base/SettingsStore.h"
#include "runner/ErrorList.h"
#include "runner/LogScanner.h"
#include "runner/ProgramList.h"
#include "runner/TeXDistribution.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QString fakeChild = QStringLiteral("\"" FAKE_CHILD "\"");

struct Observed {
    QStringList status, boxes;
    QString output;
    bool outputBeforeEnd = false;
    std::optional<RunOutcome> outcome;
};

// Runs an entry and waits for its end; onOutput sees the output so far.
Observed runEntry(ProgramRun &runner, const TCustomEntry &entry, const RunTarget &target,
    const std::function<void(const QString &)> &onOutput = {}, int waitMs = 20000)
{
    Observed seen;
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(
        &runner, &ProgramRun::statusText, [&](const QString &t) { seen.status << t; });
    connections << QObject::connect(
        &runner, &ProgramRun::errorBox, [&](const QString &t) { seen.boxes << t; });
    connections << QObject::connect(&runner, &ProgramRun::outputReceived, [&](const QString &t) {
        seen.output += t;
        if (!seen.outcome)
            seen.outputBeforeEnd = true;
        if (onOutput)
            onOutput(seen.output);
    });
    connections << QObject::connect(
        &runner, &ProgramRun::finished, [&](const RunOutcome &o) { seen.outcome = o; });
    runner.run(entry, target);
    QElapsedTimer timer;
    timer.start();
    while (!seen.outcome && timer.elapsed() < waitMs)
        QTest::qWait(10);
    for (const auto &c : connections)
        QObject::disconnect(c);
    return seen;
}

TCustomEntry entry(const QString &command, bool forceCurrent = false)
{
    TCustomEntry e;
    e.Caption = QStringLiteral("Tool");
    e.Command = command;
    e.ForceCurrent = forceCurrent;
    return e;
}

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    RunTarget target(const QString &name) const
    {
        RunRequest request;
        request.activeFile = dir_.filePath(name);
        request.currentRow = 17;
        return ChooseRunTarget(request, false);
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    void touch(const QString &name, const QDateTime &written) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir_;
    ProgramRun runner_;
};

TEST_F(ProgramRunTest, expandsRunsAndTakesTheLogTheRunWrote)
{
    touch(QStringLiteral("thesis.log"), QDateTime::currentDateTime().addSecs(-30));
    const Observed seen
        = runEntry(runner_, entry(fakeChild + QStringLiteral(" print %n write \"%f.log\" fresh")),
            target(QStringLiteral("thesis.tex")));

    ASSERT_TRUE(seen.outcome);
    const QString command = fakeChild + QStringLiteral(" print 17 write \"thesis.log\" fresh");
    EXPECT_EQ(seen.status,
        QStringList({ QStringLiteral("File(s) saved successfully."),
            QLatin1Char('\'') + command + QStringLiteral("' executed.") }));
    EXPECT_TRUE(seen.boxes.isEmpty());
    EXPECT_EQ(seen.output, QStringLiteral("17\nProcess finished."));
    EXPECT_EQ(seen.outcome->command, command);
    EXPECT_EQ(seen.outcome->logPath, path(QStringLiteral("thesis.log")));
    EXPECT_EQ(runner_.LastTarget(), path(QStringLiteral("thesis.tex")));
}

TEST_F(ProgramRunTest, staleLogIsNotTakenButABibTeXBlgIs)
{
    touch(QStringLiteral("thesis.log"), QDateTime::currentDateTime().addSecs(-30));
    touch(QStringLiteral("thesis.blg"), QDateTime::currentDateTime().addSecs(-30));

    const Observed latex = runEntry(
        runner_, entry(fakeChild + QStringLiteral(" print latex")), target(QStringLiteral("thesis.tex")));
    ASSERT_TRUE(latex.outcome);
    EXPECT_EQ(latex.outcome->logPath, QString());

    const Observed bibtex = runEntry(
        runner_, entry(fakeChild + QStringLiteral(" print BibTeX")), target(QStringLiteral("thesis.tex")));
    ASSERT_TRUE(bibtex.outcome);
    EXPECT_EQ(bibtex.outcome->logPath, path(QStringLiteral("thesis.blg")));
}

TEST_F(ProgramRunTest, nameWithThePlaceholderIsReportedAndTheRunGoesOn)
{
    const Observed seen = runEntry(
        runner_, entry(fakeChild + QStringLiteral(" args %f")), target(QStringLiteral("a%fb.tex")));
    ASSERT_TRUE(seen.outcome);
    EXPECT_EQ(seen.boxes, QStringList({ QStringLiteral("Invalid filename! No '%f' allowed.") }));
    EXPECT_EQ(seen.output, QStringLiteral("<%f>\nProcess finished."));
}

TEST_F(ProgramRunTest, startFailureIsReportedAndNoLogIsTaken)
{
    const Observed seen
        = runEntry(runner_, entry(QStringLiteral("no-such-tex \"%f\"")), target(QStringLiteral("t.tex")));
    ASSERT_TRUE(seen.outcome);
    ASSERT_EQ(seen.boxes.size(), 1);
    EXPECT_TRUE(seen.boxes.first().startsWith(QStringLiteral("Error executing \"no-such-tex \"t\"\": ")));
    EXPECT_EQ(seen.outcome->logPath, QString());
}

// The real thing: the shipped PDFLaTeX and BibTeX entries on a two-file
// document with an undefined control sequence in the included chapter,
// an undefined reference and a citation missing from the database.
class TeXRun : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        for (const char *tool : { "pdflatex", "bibtex" })
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not on PATH";
        for (const char *name : { "main.tex", "chapter.tex", "refs.bib" })
            ASSERT_TRUE(QFile::copy(
                QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/compile/") + QLatin1String(name),
                path(QLatin1String(name))));
        const SettingsStore store(path(QStringLiteral("settings.ini")));
        ASSERT_EQ(
            DefaultSettings::importFile(store, QStringLiteral(TAVREL_SOURCE_DIR "/data/TVRL_DEFAULTS.REG")),
            DefaultSettings::NoError);
        LoadProgramList(programs_, store);
    }

    const TCustomEntry &program(const char *caption) const
    {
        for (int slot : programs_.order)
            if (programs_.entry(slot).Caption == QLatin1String(caption))
                return programs_.entry(slot);
        static const TCustomEntry none;
        ADD_FAILURE() << "no entry " << caption;
        return none;
    }

    // As the main window does: the chapter is active, main.tex is its main file.
    RunTarget targetFor(const TCustomEntry &e) const
    {
        RunRequest request;
        request.activeFile = path(QStringLiteral("chapter.tex"));
        request.currentRow = 3;
        request.mainFile = path(QStringLiteral("main.tex"));
        return ChooseRunTarget(request, e.ForceCurrent);
    }

    ProgramList programs_;
};

const LogEntry *find(const QList<LogEntry> &entries, const char *text)
{
    for (const LogEntry &e : entries)
        if (e.text.contains(QLatin1String(text)))
            return &e;
    return nullptr;
}

TEST_F(TeXRun, pdflatexErrorsPointIntoTheChapterAndBibTeXReportsTheMissingCitation)
{
    const TCustomEntry &pdflatex = program("PDFLaTeX");
    const Observed latex = runEntry(runner_, pdflatex, targetFor(pdflatex), {}, 60000);
    ASSERT_TRUE(latex.outcome);
    EXPECT_TRUE(latex.outputBeforeEnd);
    EXPECT_TRUE(latex.output.contains(QLatin1String("This is pdfTeX")));
    EXPECT_TRUE(latex.output.endsWith(QLatin1String("\nProcess finished.")));
    EXPECT_EQ(latex.outcome->process.exitCode, 1);
    ASSERT_EQ(latex.outcome->logPath, path(QStringLiteral("main.log")));
    EXPECT_EQ(runner_.LastTarget(), path(QStringLiteral("main.tex")));

    const LogScanResult scan = ScanLogFile(latex.outcome->logPath);
    ASSERT_EQ(scan.status, LogScanResult::Status::Ok);
    const LogEntry *undefined = find(scan.entries, "Undefined control sequence");
    ASSERT_NE(undefined, nullptr);
    EXPECT_EQ(undefined->file, QStringLiteral("chapter.tex"));
    EXPECT_EQ(undefined->lineText, QStringLiteral("3"));
    EXPECT_EQ(undefined->category, QStringLiteral("General Errors"));
    const LogEntry *reference = find(scan.entries, "sec:nowhere");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->file, QStringLiteral("main.tex"));
    EXPECT_EQ(reference->lineText, QStringLiteral("4"));
    EXPECT_EQ(reference->category, QStringLiteral("Ref. Errors"));

    const QList<LogEntry> errors = FilterErrorList(scan.entries, 2);
    EXPECT_NE(find(errors, "Undefined control sequence"), nullptr);
    EXPECT_NE(find(errors, "sec:nowhere"), nullptr);
    const QString root = FindMiKTeXRoot();
    const auto finder = [&root](const QString &name) { return FindTeXFile(root, name); };
    EXPECT_EQ(
        ResolveLogFile(undefined->path, runner_.LastTarget(), finder), path(QStringLiteral("chapter.tex")));
    EXPECT_EQ(ErrorLineOf(undefined->lineText), 3);

    // BibTeX is forced onto the current file; here that is the main file.
    const TCustomEntry &bibtex = program("BibTeX");
    RunTarget bibTarget = targetFor(bibtex);
    EXPECT_EQ(bibTarget.file, path(QStringLiteral("chapter.tex")));
    RunRequest onMain;
    onMain.activeFile = path(QStringLiteral("main.tex"));
    bibTarget = ChooseRunTarget(onMain, bibtex.ForceCurrent);
    const Observed bib = runEntry(runner_, bibtex, bibTarget, {}, 60000);
    ASSERT_TRUE(bib.outcome);
    ASSERT_EQ(bib.outcome->logPath, path(QStringLiteral("main.blg")));
    // The warning shows in the output and in the log loaded into the Log
    // tab; the scanner knows no BibTeX message, so the list stays empty.
    const QString warning = QStringLiteral("Warning--I didn't find a database entry for \"missingkey\"");
    EXPECT_TRUE(bib.output.contains(warning)) << bib.output.toStdString();
    QFile blg(bib.outcome->logPath);
    ASSERT_TRUE(blg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(blg.readAll()).contains(warning));
    EXPECT_EQ(ScanLogFile(bib.outcome->logPath).status, LogScanResult::Status::Ok);
}

// Without non-stop mode TeX stops at the error and asks; "x" and Enter end it.
TEST_F(TeXRun, waitingTeXIsAnsweredThroughItsInput)
{
    runner_.process().setTimeout(20000);
    bool answered = false;
    const Observed seen = runEntry(
        runner_, entry(QStringLiteral("pdflatex \"%f.tex\"")), target(QStringLiteral("main.tex")),
        [&](const QString &output) {
            if (!answered && output.endsWith(QLatin1String("? "))) {
                answered = true;
                runner_.process().write(QStringLiteral("x\r"));
            }
        },
        60000);
    ASSERT_TRUE(seen.outcome) << seen.output.toStdString();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(seen.outcome->process.timedOut);
    EXPECT_TRUE(seen.output.contains(QLatin1String("No pages of output."))) << seen.output.toStdString();
    EXPECT_EQ(seen.outcome->logPath, path(QStringLiteral("main.log")));
}

} // namespace
