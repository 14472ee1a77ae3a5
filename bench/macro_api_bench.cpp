// A macro that reads and rewrites every line of a 10,000-line LaTeX
// document (make-bigfile.sh) through get_line and set_line, run by the
// script engine with the main window's bridge as "Tavrel" on a real editor
// with TeX highlighting. Goal: under one second.
#include "editor/EditorAdapter.h"
#include "macros/EditorObject.h"
#include "macros/ObjectBridge.h"
#include "macros/ScriptApi.h"
#include "vbscript/ScriptEngine.h"

#include "BenchSupport.h"

namespace {

class MainWindowStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *oEditWindow READ editWindow)
public:
    EditorAdapter *editor = nullptr;
    QObject *editWindow() const { return Macros::EditorObject::of(editor); }
};

class Host final : public Macros::ScriptApiHost {
public:
    EditorAdapter *editor = nullptr;
    EditorAdapter *activeTeXEditor() const override { return editor; }
    QString activeFileName() const override { return QStringLiteral("big.tex"); }
    QString mainFileOf(const QString &) const override { return {}; }
    void openFile(const QString &) override { }
};

const char *const kMacro = R"(
Sub RewriteAll
    Dim i, n, s
    n = oEditWindow.LineCount
    For i = 1 To n
        s = get_line(i)
        set_line i, s & "%"
    Next
End Sub
)";

void BM_RewriteEveryLine(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray text = BenchSupport::bigDocument(dir, 10000);

    EditorAdapter editor;
    editor.setHighlighting(EditorAdapter::Highlighting::TeX);
    editor.resize(800, 600);
    editor.show();
    MainWindowStandIn main;
    main.editor = &editor;
    Host host;
    host.editor = &editor;
    Macros::ScriptApi api(host);
    vbs::ScriptEngine engine;
    engine.addObject(QStringLiteral("Tavrel"), Macros::wrapObject(&main, &api), true);
    engine.addCode(QString::fromLatin1(kMacro));

    for (auto _ : state) {
        state.PauseTiming();
        editor.loadText(text);
        state.ResumeTiming();
        engine.run(QStringLiteral("RewriteAll"));
    }
    state.counters["lines"] = editor.lineCount();
    if (!editor.line(1).endsWith(QLatin1Char('%')))
        state.SkipWithError("the lines were not rewritten");
}
BENCHMARK(BM_RewriteEveryLine)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks(argc, argv);
}

#include "macro_api_bench.moc"
