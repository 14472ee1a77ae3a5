// Keeping a 20 MB, 400,000-line document's unsaved text against a crash
// while the user types: what one keep costs the user-interface thread (the
// copy of the text and handing it to the writer), and the whole write on
// the writer's thread for comparison. The document is the one
// make-bigfile.sh writes (prose that wraps, math, accented words).
#include "editor/Document.h"
#include "editor/EditorAdapter.h"
#include "editor/RecoveryKeeper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("big.tex"));
        QProcess::execute(QStringLiteral("bash"),
            { QStringLiteral(TAVREL_SOURCE_DIR "/bench/make-bigfile.sh"), file });
        editor.loadText([&] {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }());
        document = new Document(file, &editor, &editor);
    }
    QTemporaryDir dir;
    EditorAdapter editor;
    Document *document;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One keep as the user sees it: an edit, then the keep's turn on the
// user-interface thread (text copied, handed to the writer); the write
// itself goes on aside and is waited for outside the timing.
void BM_KeepOnTheUserInterfaceThread(benchmark::State &state)
{
    Fixture &f = fixture();
    RecoveryKeeper keeper(f.dir.filePath(QStringLiteral("recovery")));
    keeper.setDelay(0);
    keeper.keep(f.document);
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.setCaretPosition(f.editor.length() / 2);
        f.editor.replaceSelection(QStringLiteral("x"));
        state.ResumeTiming();
        QCoreApplication::processEvents(); // the keep's timer fires here
        state.PauseTiming();
        keeper.waitForWrites();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(f.editor.utf8View().size()) / (1024 * 1024);
}
BENCHMARK(BM_KeepOnTheUserInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer's work: the recovery file of the whole text, written safely.
void BM_WholeRecoveryWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString file = f.dir.filePath(QStringLiteral("whole.recovery"));
    for (auto _ : state) {
        QSaveFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(RecoveryKeeper::encode(f.document->path(), f.document->textSnapshot()));
        benchmark::DoNotOptimize(out.commit());
    }
}
BENCHMARK(BM_WholeRecoveryWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
