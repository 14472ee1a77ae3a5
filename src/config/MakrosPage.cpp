#include "config/MakrosPage.h"

#include "config/OptionsHost.h"
#include "runner/ProgramList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

QComboBox *editableBox(const char *name, const QString &hint, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(hint);
    return box;
}

} // namespace

MakrosPage::MakrosPage(OptionsHost &host, QWidget *parent)
    : CustomEntryPage(host,
        { &OptionsHost::makroList, &OptionsHost::rebuildMakroActions, &OptionsHost::makroReservedKeys,
            tr("The list holds %1 makros, as many as it can. Delete one to add another.")
                .arg(ProgramList::SlotCount) },
        parent)
{
    setObjectName(QStringLiteral("TabMakros"));
    ask_ = [this](const QString &text) {
        return QMessageBox::question(this, tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };

    listMakro = makeList("listMakro");
    std::tie(Button2, btnDelMakro) = makeAddDelete("Button2", "btnDelMakro");
    Button2->setToolTip(tr("Add menuitem."));
    btnReloadMakros = new QPushButton(tr("&Reload"), this);
    btnReloadMakros->setObjectName(QStringLiteral("btnReloadMakros"));
    btnReloadMakros->setAutoDefault(false);
    connect(btnReloadMakros, &QPushButton::clicked, this, &MakrosPage::btnReloadMakrosClick);

    editMakroName = makeCaptionEdit("editMakroName");
    editMakroName->setToolTip(tr("Caption in menu."));
    EditMakroModule = editableBox("EditMakroModule", tr("Choose a module from the list."), this);
    EditMakroProcedure = editableBox("EditMakroProcedure", tr("Choose a makro procedure from the list."), this);
    EditMakroSCut = makeShortcutBox("EditMakroSCut");
    EditMakroSCut->setToolTip(tr("Choose a shortcut for the makro."));
    EditMakroIcons = makeIconBox("EditMakroIcons");
    EditMakroIcons->setToolTip(tr("Choose an icon for the menu and toolbar."));
    CheckDebug = new QCheckBox(tr("Enable VBScript debugger"), this);
    CheckDebug->setObjectName(QStringLiteral("CheckDebug"));
    // Kept as the "Debugger" setting for other installations; nothing here
    // could act on it.
    CheckDebug->setEnabled(false);
    CheckDebug->setToolTip(tr("No script debugger exists on this system."));
    auto *debugNote = new QLabel(tr("(no script debugger on this system)"), this);

    connect(EditMakroModule, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (showing_)
            return;
        if (const int slot = selectedSlot())
            entries().entry(slot).Module = text;
        fillProcedures();
    });
    connect(EditMakroProcedure, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (const int slot = selectedSlot(); slot && !showing_)
            entries().entry(slot).Procedure = text;
    });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(btnDelMakro);
    buttons->addStretch();
    buttons->addWidget(btnReloadMakros);
    auto *top = new QHBoxLayout;
    top->addWidget(listMakro, 1);
    top->addLayout(buttons);
    auto *fields = new QFormLayout;
    fields->addRow(tr("Caption:"), editMakroName);
    fields->addRow(tr("Module:"), EditMakroModule);
    fields->addRow(tr("Procedure:"), EditMakroProcedure);
    fields->addRow(tr("Shortcut:"), EditMakroSCut);
    fields->addRow(tr("Icon:"), EditMakroIcons);
    auto *debug = new QHBoxLayout;
    debug->addWidget(CheckDebug);
    debug->addWidget(debugNote);
    debug->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fields);
    layout->addLayout(debug);
}

void MakrosPage::load(const QList<QIcon> &icons, bool debugger)
{
    loadIcons(icons);
    CheckDebug->setChecked(debugger);
    fillModules();
    fillList(0);
}

bool MakrosPage::debugger() const
{
    return CheckDebug->isChecked();
}

void MakrosPage::initNewEntry(TCustomEntry &entry)
{
    entry.Caption = QStringLiteral("NONAME") + QString::number(entries().order.size());
    entry.Icon = 1;
}

void MakrosPage::fillModules()
{
    showing_ = true;
    const QString text = EditMakroModule->currentText();
    EditMakroModule->clear();
    EditMakroModule->addItems(host_.makroModules());
    // No item chosen, so that choosing the first one is a change too.
    EditMakroModule->setCurrentIndex(-1);
    EditMakroModule->setCurrentText(text);
    showing_ = false;
}

void MakrosPage::fillProcedures()
{
    const QString module = EditMakroModule->currentText();
    if (module.isEmpty()) {
        updateEnabling();
        return;
    }
    const bool wasShowing = showing_;
    showing_ = true;
    const QString text = EditMakroProcedure->currentText();
    EditMakroProcedure->clear();
    EditMakroProcedure->addItems(host_.makroProcedures(module));
    EditMakroProcedure->setCurrentIndex(-1);
    EditMakroProcedure->setCurrentText(text);
    showing_ = wasShowing;
    updateEnabling();
}

void MakrosPage::showFields(const TCustomEntry *entry)
{
    if (entry) {
        EditMakroModule->setCurrentIndex(EditMakroModule->findText(entry->Module));
        EditMakroModule->setCurrentText(entry->Module);
        fillProcedures();
        EditMakroProcedure->setCurrentIndex(EditMakroProcedure->findText(entry->Procedure));
        EditMakroProcedure->setCurrentText(entry->Procedure);
    } else {
        EditMakroModule->setCurrentIndex(-1);
        EditMakroModule->setCurrentText(QString());
        EditMakroProcedure->clear();
        EditMakroProcedure->setCurrentText(QString());
    }
}

void MakrosPage::updateEnabling()
{
    const bool selected = listMakro->currentItem() != nullptr;
    for (QWidget *field :
        std::initializer_list<QWidget *> { editMakroName, EditMakroModule, EditMakroSCut, EditMakroIcons, btnDelMakro })
        field->setEnabled(selected);
    EditMakroProcedure->setEnabled(selected && !EditMakroModule->currentText().isEmpty());
}

void MakrosPage::btnReloadMakrosClick()
{
    if (!ask_(tr("Reload all makros (this will reset all global variables!)?")))
        return;
    host_.reloadMakros();
    // Modules added by the reload are offered now.
    fillModules();
    showSelected();
}
