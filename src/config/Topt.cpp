#include "config/Topt.h"

#include "base/DefaultSettings.h"
#include "base/Options.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "config/CleanupPage.h"
#include "config/EditorPage.h"
#include "config/FileTypes.h"
#include "config/GeneralPage.h"
#include "config/MakrosPage.h"
#include "config/OptionsHost.h"
#include "config/ProgramsPage.h"
#include "config/ShortcutsPage.h"
#include "config/StructurePage.h"
#include "runner/ProgramList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The hourglass while a page set is read again.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

Topt::Topt(OptionsHost &host, QWidget *parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("opt"));
    setWindowTitle(tr("Options"));
    message_ = [this](const QString &text) { QMessageBox::critical(this, tr("Error"), text); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    general_ = new GeneralPage(host_.liveOptions(), PageControl1);
    editor_ = new EditorPage(host_.liveOptions(), PageControl1);
    programs_ = new ProgramsPage(host_, PageControl1);
    makros_ = new MakrosPage(host_, PageControl1);
    cleanup_ = new CleanupPage(host_.liveOptions(), PageControl1);
    structure_ = new StructurePage(PageControl1);
    shortcutsPage_ = new ShortcutsPage(PageControl1);
    PageControl1->addTab(general_, tr("General"));
    PageControl1->addTab(editor_, tr("Editor"));
    PageControl1->addTab(programs_, tr("TeX-programs"));
    PageControl1->addTab(makros_, tr("Makros"));
    PageControl1->addTab(cleanup_, tr("Cleanup"));
    PageControl1->addTab(structure_, tr("TeX-Structure"));
    PageControl1->addTab(shortcutsPage_, tr("Shortcuts"));

    BitBtn2 = new QPushButton(tr("&OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn3 = new QPushButton(tr("&Cancel"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn1 = new QPushButton(tr("Default"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(tr("Load defaults"));
    BitBtn1->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &Topt::BitBtn1Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // Every tab in one row; Qt's tab bar has no several rows.
    resize(700, 440);

    LoadOptions();
}

void Topt::setMessageBox(std::function<void(const QString &)> show)
{
    message_ = show;
    editor_->setMessageBox(show);
    programs_->setMessageBox(show);
    makros_->setMessageBox(show);
}

const QList<TextShortcut> &Topt::shortcuts() const
{
    return shortcutsPage_->shortcuts();
}

QStringList Topt::structureCommands() const
{
    return structure_->commands();
}

void Topt::error(const QString &operation, const QString &file, const QString &why)
{
    LogError(operation + QStringLiteral(" \"") + file + QStringLiteral("\". Message: ") + why);
    message_(operation + QStringLiteral(" \"") + file + QStringLiteral("\": \n\rMessage: ") + why);
}

void Topt::LoadOptions(bool reclaim)
{
    const SettingsStore store;
    Options &options = host_.liveOptions();
    // Braces, the delay, the key-conversion table and the rest of the
    // options come from one read of the store.
    options.load(store);
    const QList<QIcon> icons = host_.loadProgramIcons();
    loadKeywords();
    ProgramList &programs = host_.programList();
    LoadProgramList(programs, store);
    programs_->load(icons);
    LoadMakroList(host_.makroList(), store);
    makros_->load(icons, store.read(Settings::Debugger));
    LogStep(QStringLiteral("Reading Shortcuts..."));
    loadShortcuts();
    general_->load();
    general_->CheckFileExtensions();
    editor_->load();
    cleanup_->load();
    loadStructure();
    // Reclaiming takes every type back; it is off unless the user asks, so
    // a start never silently overrides the desktop's choices.
    if (reclaim && options.reclaimFileExt) {
        general_->tickAllFileTypes();
        RegisterFileExtensions();
    }
}

QString Topt::RegisterFileExtensions()
{
    const FileTypes::Folders folders = FileTypes::userFolders();
    const QList<FileTypes::FileType> dropped = general_->typesToUnregister();
    QString why = FileTypes::registerTypes(folders, general_->typesToRegister(),
        QCoreApplication::applicationDirPath() + QStringLiteral("/Tavrel"), host_.programFolder() + QStringLiteral("/Bitmaps"));
    if (const QString undone = FileTypes::unregisterTypes(folders, dropped); !undone.isEmpty())
        why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + undone;
    if (!why.isEmpty()) {
        LogError(QStringLiteral("RegisterFileExtensions: ") + why);
        message_(why);
    }
    return why;
}

void Topt::showEvent(QShowEvent *event)
{
    general_->CheckFileExtensions();
    QDialog::showEvent(event);
}

void Topt::loadKeywords()
{
    const QString file = host_.userFolder() + QStringLiteral("/KEYWORDS.TXT");
    const TextListFile::Read read = TextListFile::read(file);
    if (!read.ok) {
        error(tr("Error accessing"), file, read.error);
        return; // the list stays as it was
    }
    keywords_ = TextListFile::lines(read.text);
}

void Topt::loadShortcuts()
{
    const QString file = host_.userFolder() + QLatin1Char('/') + QLatin1String(ShortcutFile::FileName);
    const TextListFile::Read read = TextListFile::read(file);
    if (!read.ok) {
        error(tr("Error opening"), file, read.error);
        shortcutsPage_->setShortcuts({});
        return;
    }
    shortcutsPage_->setShortcuts(ShortcutFile::parse(read.text));
    LogStep(QStringLiteral("Shortcuts OK."));
}

void Topt::loadStructure()
{
    const QString file = host_.userFolder() + QStringLiteral("/Struct.txt");
    const TextListFile::Read read = TextListFile::read(file);
    if (!read.ok) {
        error(tr("Error accessing"), file, read.error);
        structure_->setCommands({});
        structureLoaded_.clear();
        return;
    }
    structureLoaded_ = TextListFile::lines(read.text);
    structure_->setCommands(structureLoaded_);
}

void Topt::SaveOptions()
{
    const SettingsStore store;
    host_.liveOptions().save(store);
    SaveProgramList(host_.programList(), store);
    store.write(Settings::Debugger, makros_->debugger());
    SaveMakroList(host_.makroList(), store);
    QString why;
    const QString structFile = host_.userFolder() + QStringLiteral("/Struct.txt");
    const QStringList commands = structure_->commands();
    if (commands != structureLoaded_) {
        if (TextListFile::write(structFile, TextListFile::joinLines(commands), &why)) {
            structureLoaded_ = commands;
            host_.structureCommandsChanged();
        } else {
            error(tr("Error writing"), structFile, why);
        }
    }
    const QString scutFile = host_.userFolder() + QLatin1Char('/') + QLatin1String(ShortcutFile::FileName);
    if (!TextListFile::write(scutFile, ShortcutFile::format(shortcutsPage_->shortcuts()), &why))
        error(tr("Error writing"), scutFile, why);
    RegisterFileExtensions();
}

void Topt::revert()
{
    const WaitCursor wait;
    // The file-type ticks go back to what is registered; Cancel changes
    // no registration, even with reclaiming on.
    LoadOptions(false);
    // Entries added or deleted before Cancel: the menus follow the lists read.
    host_.rebuildProgramActions();
    host_.reloadToolbarLayout();
    host_.rebuildMakroActions();
}

void Topt::done(int result)
{
    if (result == QDialog::Accepted)
        SaveOptions();
    else
        revert();
    QDialog::done(result);
}

bool Topt::restoreDefaults()
{
    const QString file = host_.programFolder() + QLatin1Char('/') + QLatin1String(DefaultSettings::ShippedFileName);
    const DefaultSettings::ImportError failure = DefaultSettings::restoreFile(SettingsStore(), file);
    if (failure != DefaultSettings::NoError) {
        message_(tr("Error importing default settings from '%1'! Error no: %2").arg(file).arg(int(failure)));
        return false;
    }
    const WaitCursor wait;
    LoadOptions();
    host_.rebuildProgramActions();
    host_.resetToolbars();
    host_.rebuildMakroActions();
    return true;
}

void Topt::BitBtn1Click()
{
    if (QMessageBox::warning(this, tr("Warning"), tr("This will overwrite all settings you may have changed!"),
            QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok)
        restoreDefaults();
}
