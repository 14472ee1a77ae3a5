// Find and replace in the 20 MB, 400,000-line document of make-bigfile.sh,
// on the editor control as the dialog drives it. Goals: Search across the
// whole document under 50 ms; Replace all of about 100,000 matches under
// one second, as one undo step.
#include "editor/EditorAdapter.h"
#include "editor/EditorFindTarget.h"
#include "editor/FindReplace.h"

#include "BenchSupport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The word sits once at the document's very end (and at its start for the
// backward search), so a search crosses the whole text.
const QString needle = QStringLiteral("Zanzibar");

struct Fixture {
    Fixture()
    {
        QByteArray bytes = BenchSupport::bigDocument(dir);
        bytes.prepend(needle.toUtf8() + '\n');
        bytes.append(needle.toUtf8() + '\n');
        editor.loadText(bytes);
        editor.resize(800, 600);
        editor.show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    EditorAdapter editor;
};

Fixture &fixture()
{
    return BenchSupport::shared<Fixture>();
}

// args: case sensitive, whole words, backward, regular expression
void BM_SearchAcrossTheDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    EditorFindTarget target(&f.editor);
    FindOptions options;
    options.caseSensitive = state.range(0);
    options.wholeWords = state.range(1);
    options.backward = state.range(2);
    options.regularExpression = state.range(3);
    FindReplace engine;
    const int start = options.backward ? f.editor.length() - needle.size() - 1 : needle.size();
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.setSelection(start, 0);
        engine.open(target);
        state.ResumeTiming();
        if (engine.search(target, needle, options) != FindReplace::Result::Found)
            state.SkipWithError("not found");
    }
    state.counters["found at"] = f.editor.selectionStart();
}
BENCHMARK(BM_SearchAcrossTheDocument)
    ->ArgNames({ "case", "words", "back", "regex" })
    ->Args({ 0, 0, 0, 0 })
    ->Args({ 1, 0, 0, 0 })
    ->Args({ 0, 1, 0, 0 })
    ->Args({ 0, 0, 1, 0 })
    ->Args({ 1, 1, 1, 0 })
    ->Args({ 0, 0, 0, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "ma" occurs about 100,000 times; each becomes "ma_". Undone between runs.
void BM_ReplaceAll(benchmark::State &state)
{
    Fixture &f = fixture();
    EditorFindTarget target(&f.editor);
    FindOptions options;
    options.caseSensitive = true;
    options.regularExpression = state.range(0);
    FindReplace engine;
    const int length = f.editor.length();
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.setSelection(0, 0);
        engine.open(target);
        state.ResumeTiming();
        engine.replaceAll(target, QStringLiteral("ma"), QStringLiteral("ma_"), options);
        state.PauseTiming();
        state.counters["matches"] = engine.replacements();
        state.counters["undo steps"] = 0;
        while (f.editor.canUndo()) {
            f.editor.undo();
            state.counters["undo steps"] = state.counters["undo steps"] + 1;
        }
        if (f.editor.length() != length)
            state.SkipWithError("undo did not restore the text");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll)->ArgName("regex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks(argc, argv);
}
