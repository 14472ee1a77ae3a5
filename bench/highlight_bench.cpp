// Highlighting a 20 MB, 400,000-line LaTeX document: the TeX rules alone,
// and the editor control styling all of it, which is what a jump to the end
// would cost at once if the control did not style before the visible part
// in idle time. Run with QT_QPA_PLATFORM=offscreen.
#include "editor/EditorAdapter.h"
#include "editor/TeXHighlightRules.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Prose with inline math, commands and comments, and displayed equations.
QByteArray bigDocument()
{
    QByteArray text;
    text.reserve(21 * 1024 * 1024);
    for (int i = 0; i < 400000; ++i) {
        switch (i % 20) {
        case 0:
            text += "\\section{Section " + QByteArray::number(i) + "} % a comment\n";
            break;
        case 5:
            text += "\\begin{equation}\\label{eq:" + QByteArray::number(i) + "}\n";
            break;
        case 6:
            text += "  x_i^2 = \\sum_{k=1}^{n} \\frac{a}{b} + \\int_0^\\infty e^{-t^2}\\,dt\n";
            break;
        case 7:
            text += "\\end{equation}\n";
            break;
        default:
            text += "Some words of a paragraph with $\\alpha+\\beta$ and \\emph{stress} [see] (here) "
                + QByteArray::number(i) + "\n";
        }
    }
    return text;
}

const QByteArray &document()
{
    static const QByteArray text = bigDocument();
    return text;
}

void BM_TeXRulesWholeDocument(benchmark::State &state)
{
    const QByteArray &text = document();
    std::vector<unsigned char> styles(static_cast<size_t>(text.size()));
    for (auto _ : state) {
        int lineState = TeXHighlightRules::startState;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf('\n', start);
            if (end < 0)
                end = text.size();
            lineState = TeXHighlightRules::styleLine(
                std::string_view(text.constData() + start, static_cast<size_t>(end - start)), lineState,
                styles.data() + start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(styles.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TeXRulesWholeDocument)->Unit(benchmark::kMillisecond);

void BM_EditorStylesWholeDocument(benchmark::State &state)
{
    EditorAdapter editor;
    editor.setHighlighting(EditorAdapter::Highlighting::TeX);
    for (auto _ : state) {
        state.PauseTiming();
        editor.loadText(document());
        state.ResumeTiming();
        benchmark::DoNotOptimize(editor.styleAt(editor.length() - 1));
    }
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(BM_EditorStylesWholeDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
