#include "app/ProgramStart.h"

#include "TavrelVersion.h"
#include "app/ErrorReport.h"
#include "app/ForwardedCommandLine.h"
#include "app/RecoveryOffer.h"
#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "app/TSplash.h"
#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "platform/AppPaths.h"
#include "platform/EscKeyFilter.h"
#include "platform/InstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Starts the setup wizard beside the program; false when it is not there
// or cannot be started.
bool startWizard(QString &why)
{
    const QString wizard = QCoreApplication::applicationDirPath() + QStringLiteral("/TavrelWizard");
    if (!QFileInfo(wizard).isExecutable()) {
        why = QCoreApplication::translate("ProgramStart", "%1 does not exist").arg(wizard);
        return false;
    }
    if (!QProcess::startDetached(wizard, {})) {
        why = QCoreApplication::translate("ProgramStart", "%1 could not be started").arg(wizard);
        return false;
    }
    return true;
}

// Without the wizard the program takes its shipped defaults, so that it is
// usable at once; the wizard would have written its program list instead.
void takeShippedDefaults(const SettingsStore &store)
{
    if (!store.keyExists())
        DefaultSettings::importFile(store, AppPaths::programDir() + QLatin1Char('/') + QLatin1String(DefaultSettings::ShippedFileName));
    store.write(Settings::StartFirstTime, false);
}

void showWizardNotice(QWidget *parent, const QString &why)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Tavrel XP"),
        QCoreApplication::translate("ProgramStart",
            "The setup wizard could not be started (%1).\n\nTavrel XP starts with its "
            "shipped default settings. You can run the wizard later.")
            .arg(why),
        QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

int RunTavrel(int argc, char **argv)
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrel"));
    QCoreApplication::setApplicationVersion(QLatin1String(TavrelVersion::Text));
    const QStringList arguments = ForwardedCommandLine::withAbsoluteFiles(app.arguments().mid(1), QDir::currentPath());

    const QString forwarded = arguments.isEmpty() ? QString() : ForwardedCommandLine::build(arguments);
    if (InstanceChannel::handOver(forwarded) == InstanceChannel::HandOver::Accepted)
        return 0;

    SettingsStore store;
    TLog &log = TLog::instance();
    log.setFileName(AppPaths::userDir() + QStringLiteral("/Tavrel.log"));
    log.setDebug(store.read(Settings::debug));
    QString wizardTrouble;
    if (store.read(Settings::StartFirstTime)) {
        if (startWizard(wizardTrouble))
            return 0;
        QDir().mkpath(AppPaths::userDir());
        LogError(QStringLiteral("Setup wizard not started: ") + wizardTrouble);
        takeShippedDefaults(store);
    }

    app.installEventFilter(new EscKeyFilter(&app));

    TMainForm mainForm(arguments);
    if (!mainForm.creationError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavrel XP"), mainForm.creationError());
        return 1;
    }
    mainForm.setWindowIcon(QIcon(mainForm.programDir() + QStringLiteral("/Bitmaps/tavrel.png")));
    QApplication::setWindowIcon(mainForm.windowIcon());

    auto *splash = new TSplash(QUrl::fromLocalFile(mainForm.programDir() + QStringLiteral("/Documentation/Tavrel.html"))
                                   .toString(),
        &mainForm);
    splash->ProgressBar()->setRange(0, 16);
    splash->ProgressBar()->setValue(0);
    splash->OKButton()->setVisible(false);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    splash->step();

    mainForm.createDialogs(splash);
    mainForm.readProjectPaneWidth();
    splash->step();

    splash->close();
    splash->becomeAboutBox();

    store.write(Settings::versionnumber, TavrelVersion::Number);
    LogStep(QStringLiteral("Application initialized."));
    mainForm.show();
    mainForm.listenForHandOver();
    // One box after the other: what a crash left behind first.
    QTimer::singleShot(0, &mainForm, [&mainForm, wizardTrouble] {
        RecoveryOffer::run(mainForm.recoveryFolder(), mainForm.documents(), &mainForm);
        if (!wizardTrouble.isEmpty())
            showWizardNotice(&mainForm, wizardTrouble);
    });
    if (ErrorReport::instance().ending())
        return 0;
    return app.exec();
}
