// Spelling in the 20 MB, 400,000-line document of make-bigfile.sh with the
// en_US Hunspell dictionary. Goals: with Auto Spell on, a key typed costs
// no more than a few milliseconds more than without it; marking a
// screenful is fast; the idle pass over the whole document never blocks
// the window for longer than one slice. Run with QT_QPA_PLATFORM=offscreen.
#include "editor/EditorAdapter.h"
#include "editor/SpellChecker.h"
#include "editor/SpellMarker.h"
#include "editor/SpellParser.h"

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    Fixture()
    {
        bytes = BenchSupport::bigDocument(dir);
        QString error;
        loaded = checker.load(QStringLiteral("en_US"), &error);
        editor.loadText(bytes);
        editor.resize(800, 600);
        editor.show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    QByteArray bytes;
    SpellChecker checker;
    bool loaded = false;
    EditorAdapter editor;
};

Fixture &fixture()
{
    return BenchSupport::shared<Fixture>();
}

// The word walk alone over the whole text, no dictionary.
void BM_ParseWholeDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    const StringSpellText text(QString::fromUtf8(f.bytes));
    qint64 words = 0;
    for (auto _ : state) {
        TMySpellParser parser(text);
        parser.startAtCaret(0);
        words = 0;
        for (SpellWord word = parser.getWord(); !word.isEmpty(); word = parser.getWord())
            ++words;
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = double(words);
    state.SetItemsProcessed(state.iterations() * words);
}

// A screenful (the rows on screen, about 35) marked at the start, the
// middle and the end of the document, with the checker's answers kept from
// the rounds before (arg 1) or asked of Hunspell afresh (arg 0).
void BM_MarkScreenful(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.loaded) {
        state.SkipWithError("en_US dictionary missing");
        return;
    }
    SpellMarker marker(&f.editor, &f.checker, [] { return SpellParserOptions {}; });
    const int rows = f.editor.lastVisibleRow() - f.editor.firstVisibleRow() + 1;
    const int starts[] = { 1, f.editor.lineCount() / 2, f.editor.lineCount() - rows };
    for (auto _ : state) {
        for (int start : starts) {
            if (!state.range(0)) {
                state.PauseTiming();
                f.checker.ignoreAll(QStringLiteral("-")); // drops the kept answers
                state.ResumeTiming();
            }
            marker.markRows(start, start + rows - 1);
        }
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * 3);
}

// The idle pass over the whole document: its total time, and the longest
// slice (what the window waits at most).
void BM_IdlePassWholeDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.loaded) {
        state.SkipWithError("en_US dictionary missing");
        return;
    }
    qint64 longest = 0;
    for (auto _ : state) {
        SpellMarker marker(&f.editor, &f.checker, [] { return SpellParserOptions {}; });
        marker.setEnabled(true);
        QElapsedTimer slice;
        while (marker.busy()) {
            slice.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, slice.nsecsElapsed());
        }
        state.PauseTiming();
        marker.setEnabled(false);
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = double(longest) / 1e6;
}

// Typing near the end of the document, a key at a time with its events
// handled, without live marking (arg 0) and with it (arg 1).
void BM_TypeKey(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.loaded) {
        state.SkipWithError("en_US dictionary missing");
        return;
    }
    std::unique_ptr<SpellMarker> marker;
    if (state.range(0)) {
        marker = std::make_unique<SpellMarker>(&f.editor, &f.checker, [] { return SpellParserOptions {}; });
        marker->setEnabled(true);
        while (marker->busy())
            QCoreApplication::processEvents();
    }
    const int at = f.editor.lineStart(f.editor.lineCount() - 100);
    f.editor.setCaretPosition(at);
    f.editor.ensureRowVisible(f.editor.lineCount() - 100);
    QCoreApplication::processEvents();
    const QString keys = QStringLiteral("speling ");
    qsizetype n = 0;
    for (auto _ : state) {
        const int caret = f.editor.caretPosition();
        f.editor.replaceRange(caret, 0, keys.mid(n++ % keys.size(), 1));
        f.editor.setCaretPosition(caret + 1);
        QCoreApplication::processEvents();
    }
    // Outside the timed loop: the document as it was for the next run.
    marker.reset();
    f.editor.loadText(f.bytes);
}

BENCHMARK(BM_ParseWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MarkScreenful)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdlePassWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks(argc, argv);
}
