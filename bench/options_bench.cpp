// The options dialog with a full list of 100 programs: its first opening
// (made, read and shown) and a later one, and what OK, Cancel and Default
// cost, each with the program actions, the TeX menu and its toolbar built
// anew. Goals: the dialog opens in under 150 ms; OK, Cancel or Default
// rebuild the actions, menu and toolbar in under 50 ms.
#include "app/OptionsController.h"
#include "app/TMainForm.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "config/Topt.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        AppPaths::setProgramDir(QStringLiteral(TAVREL_PROGRAM_DIR));
        for (const char *variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
            const QString path = dir.filePath(QLatin1String(variable));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(variable, QFile::encodeName(path));
        }
        const SettingsStore store;
        store.write(Settings::StartFirstTime, false);
        store.write(Settings::ShowTips, false);
        writeFullList();
        form = new TMainForm(QStringList());
        form->createDialogs(nullptr);
        form->show();
        while (TMainForm::firstTime())
            QCoreApplication::processEvents();
    }
    static void writeFullList()
    {
        QStringList names;
        SettingsBatch batch;
        for (int i = 1; i <= 100; ++i) {
            names << QStringLiteral("Program %1").arg(i);
            batch.write(Settings::TeXProgsCommand.at(i), QStringLiteral("echo %f %1").arg(i));
            batch.write(Settings::TeXProgsIcon.at(i), i % 20);
        }
        batch.write(Settings::TeXProgsName, names);
        SettingsStore().write(batch);
    }
    QTemporaryDir dir;
    TMainForm *form;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

Topt *shownDialog()
{
    Topt *opt = fixture().form->optionsController()->dialog();
    opt->show();
    QCoreApplication::processEvents();
    return opt;
}

// The first opening: the dialog made, everything read, pages filled, shown.
void BM_FirstOpen(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // The controller makes a new dialog on the next call.
        delete f.form->optionsController()->dialog();
        state.ResumeTiming();
        shownDialog()->hide();
    }
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond);

void BM_OpenAgain(benchmark::State &state)
{
    shownDialog()->hide();
    for (auto _ : state)
        shownDialog()->hide();
}
BENCHMARK(BM_OpenAgain)->Unit(benchmark::kMillisecond);

void BM_Ok(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Topt *opt = shownDialog();
        state.ResumeTiming();
        opt->accept();
    }
}
BENCHMARK(BM_Ok)->Unit(benchmark::kMillisecond);

void BM_Cancel(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Topt *opt = shownDialog();
        state.ResumeTiming();
        opt->reject();
    }
}
BENCHMARK(BM_Cancel)->Unit(benchmark::kMillisecond);

// Default and then the user's full list again, outside the timing.
void BM_Default(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Topt *opt = shownDialog();
        state.ResumeTiming();
        opt->restoreDefaults();
        state.PauseTiming();
        Fixture::writeFullList();
        opt->reject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Default)->Unit(benchmark::kMillisecond);

// The rebuild alone: actions, TeX menu, toolbar and hidden items for 100 entries.
void BM_RebuildActions(benchmark::State &state)
{
    OptionsController *controller = fixture().form->optionsController();
    for (auto _ : state)
        controller->rebuildProgramActions();
}
BENCHMARK(BM_RebuildActions)->Unit(benchmark::kMillisecond);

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
