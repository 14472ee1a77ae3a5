// Loading the macro modules as the program does at start: the three shipped
// modules (data/MAKROS) read, compiled and their top-level code run in a
// fresh engine with the "Tavrel" object. Goal: under 20 ms.
#include "macros/MacroHost.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadShippedModules(benchmark::State &state)
{
    QStringList errors;
    Macros::MacroHost host(nullptr, {});
    host.setModuleFolder(QStringLiteral(TAVREL_SOURCE_DIR "/data/MAKROS"));
    host.setErrorBox([&errors](const QString &text) { errors << text; });
    for (auto _ : state)
        host.LoadModules();
    if (!errors.isEmpty() || host.moduleNames().size() != 2)
        state.SkipWithError("the shipped modules did not all load");
}
BENCHMARK(BM_LoadShippedModules)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
