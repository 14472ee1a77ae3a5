/*
 * Tests CapturedProcess, which runs a command line in a folder, passes the program's output on
 * through outputReceived as it arrives, and adds a closing line before it emits finished with a
 * CapturedResult. The run helper connects to both signals, calls ExecuteCaptured, spins the event
 * loop until finished or a time limit, then disconnects so the fixture's one process can serve
 * later runs. The helper programs FAKE_CHILD and FAKE_WINDOW follow the words on their command
 * line, such as print, sleep, exit and write, so each test sets what the program does and when.
 */
#include "runner/CapturedProcess.h"

#include "QtPrinters.h"
#include "runner/CommandLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The paths are quoted so that a build folder with blanks still splits into one program argument.
const QString fakeChild = QStringLiteral("\"" FAKE_CHILD "\"");
const QString fakeWindow = QStringLiteral("\"" FAKE_WINDOW "\"");

// One run of a command line, with what it printed and how it ended.
struct Outcome {
    QString output;
    QStringList events; // "output" and "finished" in the order they came
    CapturedResult result;
    // The return value of ExecuteCaptured, true when the program runs with its output captured.
    bool console = false;
    bool finished = false;
};

// onOutput receives the whole output so far after each piece, which lets a test react to a prompt.
// waitMs bounds the wait, so a hung run fails instead of blocking.
Outcome run(CapturedProcess &process, const QString &command, const QString &folder,
    const std::function<void(const QString &)> &onOutput = {}, int waitMs = 20000)
{
    Outcome r;
    const auto out = QObject::connect(&process, &CapturedProcess::outputReceived, [&](const QString &text) {
        r.output += text;
        r.events.append(QStringLiteral("output"));
        if (onOutput)
            onOutput(r.output);
    });
    const auto done
        = QObject::connect(&process, &CapturedProcess::finished, [&](const CapturedResult &result) {
              r.result = result;
              r.finished = true;
              r.events.append(QStringLiteral("finished"));
          });
    // ExecuteCaptured returns before the program ends; qWait runs the event loop so that the
    // signals are delivered.
    r.console = process.ExecuteCaptured(command, folder);
    QElapsedTimer timer;
    timer.start();
    while (!r.finished && timer.elapsed() < waitMs)
        QTest::qWait(10);
    // Disconnecting matters because the lambdas capture the local r: a later signal from the
    // shared process_ would otherwise write to a dead object.
    QObject::disconnect(out);
    QObject::disconnect(done);
    return r;
}

// Lets the event loop run until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(10);
    // Checks again after the loop, so a condition that became true during the last wait still
    // counts.
    return condition();
}

class CapturedProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A folder name with a blank checks that the working directory is passed without being
        // split.
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("a folder")));
    }
    QString folder() const { return dir_.filePath(QStringLiteral("a folder")); }

    QTemporaryDir dir_;
    CapturedProcess process_;
};

TEST_F(CapturedProcessTest, deliversOutputWhileTheProgramRunsAndItsExitCode)
{
    const Outcome r = run(
        process_, fakeChild + QStringLiteral(" print first sleep 400 print second cwd exit 3"), folder());

    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.console);
    // The cwd word prints the working folder, which shows that the program ran in folder().
    // "Process finished." is appended without a line break of its own.
    EXPECT_EQ(r.output, QStringLiteral("first\nsecond\n") + folder() + QStringLiteral("\nProcess finished."));
    // Three or more events mean the output came in more than one signal, the first before the
    // sleep ended.
    EXPECT_GE(r.events.size(), 3) << "the first line came before the program ended";
    EXPECT_EQ(r.events.last(), QStringLiteral("finished"));
    EXPECT_TRUE(r.result.started);
    EXPECT_FALSE(r.result.timedOut);
    EXPECT_EQ(r.result.exitCode, 3);
    EXPECT_EQ(r.result.exitStatus, QProcess::NormalExit);
    EXPECT_TRUE(r.result.error.isEmpty());
    EXPECT_FALSE(process_.isRunning());
}

TEST_F(CapturedProcessTest, closingLineStartsALineOfItsOwn)
{
    const Outcome r = run(process_, fakeChild + QStringLiteral(" bytes 6162"), folder());
    // The program's output ends without a line break, so one is inserted before the closing line.
    EXPECT_EQ(r.output, QStringLiteral("ab\nProcess finished."));
}

TEST_F(CapturedProcessTest, typedEnterReachesTheProgramAsCarriageReturnLineFeed)
{
    // Each typed form of Enter must reach the program as the same bytes, which the helper reports
    // after readline.
    for (const QString &typed : { QStringLiteral("x\r"), QStringLiteral("x\n"), QStringLiteral("x\r\n") }) {
        bool sent = false;
        const Outcome r = run(process_, fakeChild + QStringLiteral(" print ready readline"), folder(),
            [&](const QString &output) {
                if (!sent && output.contains(QLatin1String("ready"))) {
                    sent = true;
                    // Writes only once, after the prompt has arrived, so the program is already at
                    // its readline step.
                    process_.write(typed);
                }
            });
        ASSERT_TRUE(r.finished);
        EXPECT_TRUE(r.output.contains(QLatin1String("got:78 0d 0a \n"))) << r.output.toStdString();
    }
}

TEST_F(CapturedProcessTest, fileNamesReachTheProgramAsOneArgumentWithoutAShell)
{
    const QString names[] = {
        QStringLiteral("two words"),
        QStringLiteral("say \"hi\" 'there'"),
        QStringLiteral("semi;colon && rm -rf x | cat"),
        QStringLiteral("$(touch pwned) `touch pwned2` ${HOME}"),
    };
    for (const QString &name : names) {
        // The template is tried with and without quotes. The args word prints each argument in
        // angle brackets, so the output shows the name arrived unchanged as one argument.
        for (const QString &command : { QStringLiteral(" args \"%f.tex\""), QStringLiteral(" args %f") }) {
            const ExpandedCommand expanded = ExpandCommandLine(fakeChild + command, name, 0);
            const Outcome r = run(process_, expanded.command, folder());
            const QString argument
                = command.contains(QLatin1String(".tex")) ? name + QStringLiteral(".tex") : name;
            EXPECT_EQ(r.output, QLatin1Char('<') + argument + QStringLiteral(">\nProcess finished."))
                << expanded.command.toStdString();
        }
    }
    // The shell words in the names would create files in folder() if a shell ran them, so an empty
    // folder shows that none did.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty()) << "nothing ran in a shell";
}

TEST_F(CapturedProcessTest, silentProgramTimesOutAndIsLeftRunning)
{
    // A 300 ms timeout against a program that stays silent for 3000 ms.
    process_.setTimeout(300);
    QElapsedTimer timer;
    timer.start();
    const Outcome r = run(process_, fakeChild + QStringLiteral(" sleep 3000 write late.txt done"), folder());

    ASSERT_TRUE(r.finished);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(r.output, QStringLiteral("Timeout waiting for process!"));
    EXPECT_TRUE(r.result.timedOut);
    EXPECT_FALSE(process_.isRunning()) << "a new run may start";
    // The abandoned program goes on to its end.
    EXPECT_TRUE(
        waitFor([this] { return QFile::exists(QDir(folder()).filePath(QStringLiteral("late.txt"))); }));
}

TEST_F(CapturedProcessTest, programThatPrintedIsWaitedForPastTheTimeout)
{
    // The program prints before the 200 ms timeout, and the run then waits through the 700 ms
    // sleep to a normal end.
    process_.setTimeout(200);
    const Outcome r = run(process_, fakeChild + QStringLiteral(" print working sleep 700 exit 0"), folder());
    EXPECT_FALSE(r.result.timedOut);
    EXPECT_EQ(r.output, QStringLiteral("working\nProcess finished."));
}

TEST_F(CapturedProcessTest, programThatCannotStartReportsWhy)
{
    // The error repeats the command line as typed, quotes included, then gives a reason.
    const Outcome r = run(process_, QStringLiteral("no-such-program-anywhere \"a b\""), folder());

    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.console);
    EXPECT_FALSE(r.result.started);
    EXPECT_TRUE(
        r.result.error.startsWith(QStringLiteral("Error executing \"no-such-program-anywhere \"a b\"\": ")))
        << r.result.error.toStdString();
    EXPECT_GT(r.result.error.size(), 45);
    EXPECT_EQ(r.output, QString());

    // An empty command also finishes, with an error, instead of leaving the run open.
    const Outcome empty = run(process_, QString(), folder());
    EXPECT_TRUE(empty.finished);
    EXPECT_FALSE(empty.result.error.isEmpty());
}

TEST_F(CapturedProcessTest, windowedProgramIsStartedAndNotWaitedFor)
{
    QElapsedTimer timer;
    timer.start();
    // The windowed program is started without capture. finished comes at once with only the
    // closing line, while the program goes on and later writes shown.txt.
    const Outcome r = run(process_, fakeWindow + QStringLiteral(" sleep 3000 write shown.txt yes"), folder());

    ASSERT_TRUE(r.finished);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_FALSE(r.console);
    EXPECT_FALSE(r.result.console);
    EXPECT_TRUE(r.result.started);
    EXPECT_EQ(r.output, QStringLiteral("Process finished."));
    // Exactly one output signal, the closing line, and then finished.
    EXPECT_EQ(r.events, QStringList({ QStringLiteral("output"), QStringLiteral("finished") }));
    EXPECT_TRUE(
        waitFor([this] { return QFile::exists(QDir(folder()).filePath(QStringLiteral("shown.txt"))); }));
}

TEST_F(CapturedProcessTest, secondStartDuringARunIsIgnored)
{
    int finishedCount = 0;
    QObject::connect(&process_, &CapturedProcess::finished, [&] { ++finishedCount; });
    ASSERT_TRUE(process_.ExecuteCaptured(fakeChild + QStringLiteral(" sleep 300"), folder()));
    EXPECT_TRUE(process_.isRunning());
    // A second start during a run returns false and must not lead to a second finished signal.
    EXPECT_FALSE(process_.ExecuteCaptured(fakeChild + QStringLiteral(" print again"), folder()));
    EXPECT_TRUE(waitFor([&] { return finishedCount == 1; }));
    // Waits a little longer so that a late second finished would still be counted.
    QTest::qWait(100);
    EXPECT_EQ(finishedCount, 1);
    process_.write(QStringLiteral("ignored\r")); // nothing runs: no effect
}

} // namespace
