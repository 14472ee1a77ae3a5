// Opening a project file of many files: one where every file stands on its
// own ("***" after each) and one where each file nests below the one
// before. Both should take time in proportion to the number of lines.
#include "workplace/Workplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// No document windows are open.
class NoDocuments : public WorkplaceDocuments {
public:
    bool findDocument(const QString &, WorkplaceNode **) const override { return false; }
    void attachDocument(const QString &, WorkplaceNode *) override { }
    CloseOutcome closeDocument(const QString &) override { return CloseOutcome::Closed; }
    bool shuttingDown() const override { return true; }
};

QString writeProject(const QTemporaryDir &dir, const QString &name, int files, bool nested)
{
    QByteArray text = "Bench\r\n";
    for (int i = 0; i < files; ++i) {
        text += "/bench/chapters/file" + QByteArray::number(i) + ".tex\r\n";
        if (!nested)
            text += "***\r\n";
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void openProject(benchmark::State &state, bool nested)
{
    QTemporaryDir dir;
    const QString path = writeProject(dir, QStringLiteral("bench.tvp"), int(state.range(0)), nested);
    NoDocuments documents;
    for (auto _ : state) {
        state.PauseTiming();
        auto workplace = std::make_unique<Workplace>(&documents);
        workplace->dialogs().error = [](const QString &) {};
        state.ResumeTiming();
        workplace->OpenProject(path);
        state.PauseTiming();
        workplace.reset();
        state.ResumeTiming();
    }
}

void BM_OpenFlatProject(benchmark::State &state)
{
    openProject(state, false);
}
BENCHMARK(BM_OpenFlatProject)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_OpenNestedProject(benchmark::State &state)
{
    openProject(state, true);
}
BENCHMARK(BM_OpenNestedProject)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
