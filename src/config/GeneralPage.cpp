#include "config/GeneralPage.h"

#include "base/Options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, const QString &hint, bool &option)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    check->setToolTip(hint);
    QObject::connect(check, &QCheckBox::toggled, parent, [&option](bool on) { option = on; });
    return check;
}

} // namespace

GeneralPage::GeneralPage(Options &options, QWidget *parent) : QWidget(parent), options_(options)
{
    setObjectName(QStringLiteral("TabGeneral"));
    CheckBIB = makeCheck(this, "CheckBIB", tr("Use special BiBTeX viewer"),
        tr("If disabled, BiBTeX-files are opened as Text-files."), options_.useBibEdit);
    CheckStructure = makeCheck(this, "CheckStructure", tr("Auto-build structure"),
        tr("Automatically scan the document structure on save and load?"), options_.scanStructure);
    CheckAutoSave = makeCheck(this, "CheckAutoSave", tr("Auto save editor file every"), QString(), options_.autoSave);
    EditAutoSave = new QSpinBox(this);
    EditAutoSave->setObjectName(QStringLiteral("EditAutoSave"));
    EditAutoSave->setRange(1, 60);
    // keyboardTracking is on: each typed digit is taken at once.
    connect(EditAutoSave, &QSpinBox::valueChanged, this, [this](int minutes) { options_.autoSaveInterval = minutes; });
    CheckBackup = makeCheck(
        this, "CheckBackup", tr("Create backup copies (Extension .backup)"), QString(), options_.backups);
    checkReopen = makeCheck(this, "checkReopen", tr("Reopen files on program start"),
        tr("Shall Tavrel automatically open the files that have been open the last time you used it?"),
        options_.reopen);
    CheckFileExtensionsStartup = makeCheck(this, "CheckFileExtensionsStartup", tr("reclaim file extensions"),
        tr("When set Tavrel reclaims lost file extensions."), options_.reclaimFileExt);
    connect(CheckAutoSave, &QCheckBox::toggled, this, &GeneralPage::updateEnabling);
    checkListExtensions = new QListWidget(this);
    checkListExtensions->setObjectName(QStringLiteral("checkListExtensions"));
    for (const FileTypes::FileType &type : FileTypes::all()) {
        auto *item = new QListWidgetItem(type.itemText, checkListExtensions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    checkListExtensions->setMaximumHeight(checkListExtensions->sizeHintForRow(0) * 5);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CheckBIB);
    layout->addWidget(CheckStructure);
    auto *autoSave = new QHBoxLayout;
    autoSave->addWidget(CheckAutoSave);
    autoSave->addWidget(EditAutoSave);
    autoSave->addWidget(new QLabel(tr("minutes."), this));
    autoSave->addStretch();
    layout->addLayout(autoSave);
    layout->addWidget(CheckBackup);
    layout->addWidget(checkReopen);
    layout->addWidget(new QLabel(tr("Open these file types with Tavrel:"), this));
    layout->addWidget(checkListExtensions);
    layout->addWidget(CheckFileExtensionsStartup);
    layout->addStretch();
    load();
}

void GeneralPage::load()
{
    const QList<QWidget *> controls = { CheckBIB, CheckStructure, CheckAutoSave, EditAutoSave, CheckBackup,
        checkReopen, CheckFileExtensionsStartup };
    for (QWidget *control : controls)
        control->blockSignals(true);
    CheckBIB->setChecked(options_.useBibEdit);
    CheckStructure->setChecked(options_.scanStructure);
    CheckAutoSave->setChecked(options_.autoSave);
    EditAutoSave->setValue(options_.autoSaveInterval);
    CheckBackup->setChecked(options_.backups);
    checkReopen->setChecked(options_.reopen);
    CheckFileExtensionsStartup->setChecked(options_.reclaimFileExt);
    for (QWidget *control : controls)
        control->blockSignals(false);
    updateEnabling();
}

void GeneralPage::updateEnabling()
{
    EditAutoSave->setEnabled(CheckAutoSave->isChecked());
}

void GeneralPage::CheckFileExtensions()
{
    const FileTypes::Folders folders = FileTypes::userFolders();
    for (int i = 0; i < checkListExtensions->count(); ++i)
        checkListExtensions->item(i)->setCheckState(
            FileTypes::isRegistered(folders, FileTypes::all().at(i).mimeType) ? Qt::Checked : Qt::Unchecked);
}

void GeneralPage::tickAllFileTypes()
{
    for (int i = 0; i < checkListExtensions->count(); ++i)
        checkListExtensions->item(i)->setCheckState(Qt::Checked);
}

QList<FileTypes::FileType> GeneralPage::typesToRegister() const
{
    return typesWhere(Qt::Checked, false);
}

QList<FileTypes::FileType> GeneralPage::typesToUnregister() const
{
    return typesWhere(Qt::Unchecked, true);
}

QList<FileTypes::FileType> GeneralPage::typesWhere(Qt::CheckState state, bool registered) const
{
    const FileTypes::Folders folders = FileTypes::userFolders();
    QList<FileTypes::FileType> types;
    for (int i = 0; i < checkListExtensions->count(); ++i) {
        const FileTypes::FileType &type = FileTypes::all().at(i);
        if (checkListExtensions->item(i)->checkState() == state
            && FileTypes::isRegistered(folders, type.mimeType) == registered)
            types.append(type);
    }
    return types;
}
