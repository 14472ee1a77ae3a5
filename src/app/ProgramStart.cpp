#include "app/ProgramStart.h"

#include "TavrelVersion.h"
#include "app/ErrorReport.h"
#include "app/ForwardedCommandLine.h"
#include "app/RecoveryOffer.h"
#include "app/StartNotices.h"
#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "app/TSplash.h"
#include "app/ToolRunController.h"
#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsFileCheck.h"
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

QString shippedDefaults()
{
    return AppPaths::programDir() + QLatin1Char('/') + QLatin1String(DefaultSettings::ShippedFileName);
}

// Without the wizard the program takes its shipped defaults, so that it is
// usable at once; the wizard would have written its program list instead.
// Settings that exist but hold no program list get the shipped one.
void takeShippedDefaults(const SettingsStore &store)
{
    if (!store.keyExists())
        DefaultSettings::importFile(store, shippedDefaults());
    else if (store.read(Settings::TeXProgsName).isEmpty())
        DefaultSettings::importPrograms(store, shippedDefaults());
    store.write(Settings::StartFirstTime, false);
}

QMessageBox *openBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons, QWidget *parent)
{
    auto *box = new QMessageBox(icon, QStringLiteral("Tavrel XP"), text, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

QDialog *showWizardNotice(QWidget *parent, const QString &why)
{
    return openBox(QMessageBox::Information,
        QCoreApplication::translate("ProgramStart",
            "The setup wizard could not be started (%1).\n\nTavrel XP starts with its "
            "shipped default settings. You can run the wizard later.")
            .arg(why),
        QMessageBox::Ok, parent);
}

// An empty TeX menu helps nobody: settings that lost their program list
// (a damaged or hand-edited file) are offered the shipped one.
QDialog *offerShippedPrograms(TMainForm &form)
{
    if (form.tools()->hasPrograms())
        return nullptr;
    const QString settingsFile = QDir::toNativeSeparators(SettingsStore().fileName());
    QMessageBox *box = openBox(QMessageBox::Question,
        QCoreApplication::translate("ProgramStart",
            "The settings file '%1' holds no TeX programs, so the TeX menu is empty.\n\nUse the "
            "program list that came with Tavrel XP?")
            .arg(settingsFile),
        QMessageBox::Yes | QMessageBox::No, &form);
    QObject::connect(box, &QMessageBox::finished, &form, [&form, box] {
        if (box->clickedButton() != box->button(QMessageBox::Yes))
            return;
        if (DefaultSettings::importPrograms(SettingsStore(), shippedDefaults()) != DefaultSettings::NoError) {
            QMessageBox::warning(&form, QStringLiteral("Tavrel XP"),
                QCoreApplication::translate("ProgramStart", "The program list could not be read from '%1'.")
                    .arg(QDir::toNativeSeparators(shippedDefaults())));
            return;
        }
        form.tools()->loadPrograms(form.programDir());
    });
    return box;
}

// What is wrong with the settings file is said before anything reads it;
// false when the start must end.
bool checkSettingsFile(const SettingsStore &store)
{
    const SettingsFileCheck::Findings findings = SettingsFileCheck::check(store.fileName());
    if (!findings.unreadable.isEmpty()) {
        LogError(findings.unreadable);
        QMessageBox::critical(nullptr, QStringLiteral("Tavrel XP"), findings.unreadable);
        return false;
    }
    for (const QString &notice : { findings.damaged, findings.unwritable }) {
        if (notice.isEmpty())
            continue;
        LogError(notice);
        QMessageBox::warning(nullptr, QStringLiteral("Tavrel XP"), notice);
    }
    return true;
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
    if (!checkSettingsFile(store))
        return 1;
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
    // What a crash left behind comes first; the tip of the day last.
    StartNotices *notices = mainForm.startNotices();
    notices->add([&mainForm]() -> QDialog * {
        RecoveryOffer::run(mainForm.recoveryFolder(), mainForm.documents(), &mainForm);
        return nullptr;
    });
    if (!wizardTrouble.isEmpty())
        notices->add([&mainForm, wizardTrouble] { return showWizardNotice(&mainForm, wizardTrouble); });
    notices->add([&mainForm] { return offerShippedPrograms(mainForm); });
    mainForm.show();
    mainForm.listenForHandOver();
    if (ErrorReport::instance().ending())
        return 0;
    return app.exec();
}
