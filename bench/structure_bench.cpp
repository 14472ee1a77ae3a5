// The outline of a 20 MB, 400,000-line document while the user goes on:
// what a rebuild costs the user-interface thread (the text snapshot and the
// start of the scan), and how long closing the window waits for a running
// scan to stop.
#include "workplace/TThreadStructure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray bigDocument()
{
    QByteArray text;
    text.reserve(21 * 1024 * 1024);
    for (int i = 0; i < 400000; ++i) {
        if (i % 400 == 0)
            text += "\\section{Section " + QByteArray::number(i / 400) + "}\n";
        else
            text += "Some words of a paragraph that fill the line to about fifty. " + QByteArray::number(i) + "\n";
    }
    return text;
}

struct Fixture {
    Fixture()
    {
        commands = dir.filePath(QStringLiteral("Struct.txt"));
        QFile file(commands);
        if (file.open(QIODevice::WriteOnly))
            file.write("\\part\r\n\\chapter\r\n\\section\r\n\\subsection\r\n");
    }
    QTemporaryDir dir;
    QString commands;
    QByteArray text = bigDocument();
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Snapshot (a copy of the editor's text) and StartScan: the only part of a
// rebuild on the user-interface thread.
void BM_RebuildOnTheUserInterfaceThread(benchmark::State &state)
{
    TThreadStructure scanner(QString(), QStringLiteral("/doc/big.tex"), fixture().commands);
    for (auto _ : state) {
        scanner.setSnapshot(fixture().text);
        scanner.StartScan();
        state.PauseTiming();
        while (scanner.scanning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildOnTheUserInterfaceThread)->Unit(benchmark::kMillisecond);

// Closing a window while its scan runs: abort, end the worker.
void BM_CloseDuringScan(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto *scanner = new TThreadStructure(QString(), QStringLiteral("/doc/big.tex"), fixture().commands);
        scanner->setSnapshot(fixture().text);
        scanner->StartScan();
        state.ResumeTiming();
        delete scanner;
    }
}
BENCHMARK(BM_CloseDuringScan)->Unit(benchmark::kMillisecond);

// A whole scan, for comparison.
void BM_WholeScan(benchmark::State &state)
{
    TThreadStructure scanner(QString(), QStringLiteral("/doc/big.tex"), fixture().commands);
    for (auto _ : state) {
        scanner.setSnapshot(fixture().text);
        scanner.StartScan();
        while (scanner.scanning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}
BENCHMARK(BM_WholeScan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
