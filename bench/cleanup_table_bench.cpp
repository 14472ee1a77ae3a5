// The cleanup walk over a tree of 10,000 files, and the table wizard's text
// for a 100 x 100 table: written and read back.
#include "runner/Cleanup.h"
#include "table/TableModel.h"
#include "table/TableText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 100 folders of 100 files, half of them auxiliary files.
void makeTree(const QString &root)
{
    for (int d = 0; d < 100; ++d) {
        const QString folder = root + QStringLiteral("/chapter%1/sub").arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 50; ++f) {
            for (const char *extension : { ".aux", ".tex" }) {
                QFile file(folder + QStringLiteral("/part%1").arg(f) + QLatin1String(extension));
                if (file.open(QIODevice::WriteOnly))
                    file.write("x");
            }
        }
    }
}

void BM_CleanupTenThousandFiles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        makeTree(dir.path());
        int folders = 0;
        state.ResumeTiming();
        AuxFileCleaner cleaner({ QStringLiteral(".aux"), QStringLiteral(".log"), QStringLiteral(".synctex.gz") },
            [&folders](const QString &) { ++folders; });
        cleaner.CleanListedFolder(dir.path() + QStringLiteral("//"));
        benchmark::DoNotOptimize(cleaner.count().files);
        if (cleaner.count().files != 5000)
            state.SkipWithError("not every auxiliary file was deleted");
    }
}
BENCHMARK(BM_CleanupTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

TTableModel bigTable()
{
    TTableModel model = SetUpNewTable(100, 100);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            model.cell(c, r).text = QStringLiteral("cell %1/%2").arg(c).arg(r);
            model.setWidthEx(c, 9.14);
        }
    for (int r = 0; r < 100; ++r)
        model.setHeightEx(r, 1.79);
    return model;
}

void BM_GenerateTable100x100(benchmark::State &state)
{
    const TTableModel model = bigTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateTable(model).text.size());
}
BENCHMARK(BM_GenerateTable100x100)->Unit(benchmark::kMillisecond);

void BM_ReadTableBack100x100(benchmark::State &state)
{
    const QString text = GenerateTable(bigTable()).text;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTableBack(text).has_value());
}
BENCHMARK(BM_ReadTableBack100x100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
