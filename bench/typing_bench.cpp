// The typing aids in the 20 MB, 400,000-line document of make-bigfile.sh,
// with every aid on: a key as the editor gets it from the keyboard (the
// aids' filter, the editor's own work, the aid that follows), and the TeX
// command list opening at the caret. Goals: under 1 ms per key, no aid over
// 100 ms, the command list open in under 30 ms.
#include "base/Options.h"
#include "editor/EditorAdapter.h"
#include "editor/PickList.h"
#include "editor/TypingAids.h"

#include "BenchSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// The shipped command list and one text shortcut, as the options give them.
class ShippedLists : public TypingLists {
public:
    ShippedLists()
    {
        QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/data/KEYWORDS.TXT"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    commands.append(QString::fromUtf8(line.trimmed()));
        std::sort(commands.begin(), commands.end());
    }
    QStringList commands;
    QStringList commandList() override { return commands; }
    QStringList shortcutNames() override { return { QStringLiteral("eqn") }; }
    std::optional<QStringList> shortcutCode(const QString &name) override
    {
        if (name != QLatin1String("eqn"))
            return std::nullopt;
        return QStringList { QStringLiteral("\\begin{equation}"), QStringLiteral("|"), QStringLiteral("\\end{equation}") };
    }
    QStringList citationKeys() override { return {}; }
    void lookupCommand(const QString &) override { }
};

struct Fixture {
    Fixture()
    {
        editor.loadText(BenchSupport::bigDocument(dir));
        editor.setHighlighting(EditorAdapter::Highlighting::TeX);
        editor.resize(800, 600);
        editor.show();
        options.braces = options.compBrace = options.compPar = options.compBracket = options.compMath = true;
        options.convertKeys = true;
        options.keyConversions = { { QStringLiteral("\u00e4"), QStringLiteral("\\\"a") } };
        aids.attach(&editor);
        editor.setFocus();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    EditorAdapter editor;
    Options options;
    ShippedLists lists;
    TypingAids aids { options, lists };
};

Fixture &fixture()
{
    return BenchSupport::shared<Fixture>();
}

// One key typed at the end of the document; the text it added is taken away
// again outside the timing. "}" at the end has no match, so its search
// crosses the whole document: the brace flash's worst case.
void typeAtEnd(benchmark::State &state, const QString &key)
{
    Fixture &f = fixture();
    QWidget *area = f.editor.textArea();
    const int end = f.editor.length();
    for (auto _ : state) {
        state.PauseTiming();
        f.editor.setCaretPosition(end);
        state.ResumeTiming();
        QTest::sendKeyEvent(QTest::Click, area, Qt::Key(key.at(0).toUpper().unicode()), key, Qt::NoModifier);
        QCoreApplication::processEvents(); // the editor's change report
        state.PauseTiming();
        f.editor.replaceRange(end, f.editor.length() - end, QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_TypeLetter(benchmark::State &state)
{
    typeAtEnd(state, QStringLiteral("x"));
}
void BM_TypeClosingBraceWithoutMatch(benchmark::State &state)
{
    typeAtEnd(state, QStringLiteral("}"));
}
void BM_TypeOpeningBraceCompleted(benchmark::State &state)
{
    typeAtEnd(state, QStringLiteral("{"));
}
void BM_TypeConvertedKey(benchmark::State &state)
{
    typeAtEnd(state, QStringLiteral("\u00e4"));
}
BENCHMARK(BM_TypeLetter)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TypeClosingBraceWithoutMatch)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TypeOpeningBraceCompleted)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TypeConvertedKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Ctrl+Space after "\sec" at the end of the document until the list shows.
void BM_CommandListOpens(benchmark::State &state)
{
    Fixture &f = fixture();
    const int end = f.editor.length();
    f.editor.setCaretPosition(end);
    f.editor.insertText(QStringLiteral("\n\\sec"), 5);
    for (auto _ : state) {
        f.aids.CompleteKeyword(&f.editor);
        state.PauseTiming();
        if (!f.aids.pickList()->isVisible())
            state.SkipWithError("the list did not open");
        f.aids.pickList()->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["commands"] = double(f.lists.commands.size());
    f.editor.replaceRange(end, f.editor.length() - end, QString());
}
BENCHMARK(BM_CommandListOpens)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks(argc, argv);
}
