// The background outline scanner: entries come back in order on the
// caller's thread, and nothing of an aborted or superseded scan arrives.
#include "workplace/TThreadStructure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TThreadStructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        commands = dir.filePath(QStringLiteral("Struct.txt"));
        QFile file(commands);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\\chapter\r\n\\section\r\n");
    }

    // Runs the event loop until OnDone or the time is up.
    void waitForDone(TThreadStructure &scanner, int expectedDone)
    {
        QElapsedTimer timer;
        timer.start();
        while (done < expectedDone && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Anything still queued would arrive now.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(scanner.scanning());
    }

    void listen(TThreadStructure &scanner)
    {
        QObject::connect(&scanner, &TThreadStructure::OnNode,
            [this](const StructureEntry &entry, const QString &parent) {
                captions.append(parent + QLatin1Char('>') + entry.caption);
            });
        QObject::connect(&scanner, &TThreadStructure::OnDone, [this] { ++done; });
    }

    QTemporaryDir dir;
    QString commands;
    QStringList captions;
    int done = 0;
};

TEST_F(TThreadStructureTest, EntriesArriveInOrderWithTheirParents)
{
    TThreadStructure scanner(QString(), QStringLiteral("/d/doc.tex"), commands);
    listen(scanner);
    scanner.setSnapshot(QByteArrayLiteral("\\chapter{One}\n\\section{Two}\n\\input{part}\n\\chapter{Three}"));
    scanner.StartScan();
    waitForDone(scanner, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(captions, (QStringList { QStringLiteral(">doc.tex"), QStringLiteral("doc.tex>One"), QStringLiteral("One>Two"), QStringLiteral("Two>part.tex"), QStringLiteral("doc.tex>Three") }));
}

TEST_F(TThreadStructureTest, ResultsOfAnAbortedScanAreIgnored)
{
    TThreadStructure scanner(QString(), QStringLiteral("/d/doc.tex"), commands);
    listen(scanner);
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += "\\section{Old}\n";
    scanner.setSnapshot(big);
    scanner.StartScan();
    // A scan this long is still running here (a short one may be over
    // before the second start, so it cannot show the refusal).
    EXPECT_THROW(scanner.StartScan(), std::logic_error);
    scanner.AbortScan();
    EXPECT_FALSE(scanner.scanning());
    scanner.setSnapshot(QByteArrayLiteral("\\chapter{New}"));
    scanner.StartScan();
    waitForDone(scanner, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(captions, (QStringList { QStringLiteral(">doc.tex"), QStringLiteral("doc.tex>New") }));
}

TEST_F(TThreadStructureTest, AnEmptyCommandListOnlyFinishes)
{
    QFile::remove(commands);
    TThreadStructure scanner(QString(), QStringLiteral("/d/doc.tex"), commands);
    listen(scanner);
    scanner.setSnapshot(QByteArrayLiteral("\\chapter{One}"));
    scanner.StartScan();
    waitForDone(scanner, 1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(captions.isEmpty());
}

TEST_F(TThreadStructureTest, ReleasingDuringAScanReturnsPromptly)
{
    QElapsedTimer timer;
    {
        TThreadStructure scanner(QString(), QStringLiteral("/d/doc.tex"), commands);
        QByteArray big(20 * 1024 * 1024, 'x');
        scanner.setSnapshot(big);
        scanner.StartScan();
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 5000); // generous: the bound that matters is measured in bench/
}

} // namespace
