#include "config/MakrosPage.h"

#include "config/OptionsHost.h"
#include "runner/ProgramList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QAction *actionOf(const TCustomEntry &entry)
{
    return qobject_cast<QAction *>(entry.Action.data());
}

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

MakrosPage::MakrosPage(OptionsHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TabMakros"));
    message_ = [this](const QString &text) { QMessageBox::warning(this, tr("Options"), text); };
    ask_ = [this](const QString &text) {
        return QMessageBox::question(this, tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };

    listMakro = new QListWidget(this);
    listMakro->setObjectName(QStringLiteral("listMakro"));
    listMakro->setDragDropMode(QAbstractItemView::InternalMove);
    listMakro->setDefaultDropAction(Qt::MoveAction);
    listMakro->setSelectionMode(QAbstractItemView::SingleSelection);
    listMakro->installEventFilter(this);
    connect(listMakro, &QListWidget::currentRowChanged, this, &MakrosPage::listMakroClick);
    connect(listMakro->model(), &QAbstractItemModel::rowsMoved, this, &MakrosPage::takeListOrder,
        Qt::QueuedConnection);

    Button2 = new QPushButton(tr("&Add"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(tr("Add menuitem."));
    btnDelMakro = new QPushButton(tr("&Delete"), this);
    btnDelMakro->setObjectName(QStringLiteral("btnDelMakro"));
    btnReloadMakros = new QPushButton(tr("&Reload"), this);
    btnReloadMakros->setObjectName(QStringLiteral("btnReloadMakros"));
    for (QPushButton *button : { Button2, btnDelMakro, btnReloadMakros })
        button->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &MakrosPage::Button2Click);
    connect(btnDelMakro, &QPushButton::clicked, this, &MakrosPage::deleteSelected);
    connect(btnReloadMakros, &QPushButton::clicked, this, &MakrosPage::btnReloadMakrosClick);

    editMakroName = new QLineEdit(this);
    editMakroName->setObjectName(QStringLiteral("editMakroName"));
    editMakroName->setToolTip(tr("Caption in menu."));
    EditMakroModule = editableBox("EditMakroModule", tr("Choose a module from the list."), this);
    EditMakroProcedure = editableBox("EditMakroProcedure", tr("Choose a makro procedure from the list."), this);
    EditMakroSCut = new QComboBox(this);
    EditMakroSCut->setObjectName(QStringLiteral("EditMakroSCut"));
    EditMakroSCut->setToolTip(tr("Choose a shortcut for the makro."));
    for (const ShortcutChoice &choice : FillShortcutChoices())
        EditMakroSCut->addItem(choice.text, int(choice.code));
    EditMakroIcons = new QComboBox(this);
    EditMakroIcons->setObjectName(QStringLiteral("EditMakroIcons"));
    EditMakroIcons->setToolTip(tr("Choose an icon for the menu and toolbar."));
    CheckDebug = new QCheckBox(tr("Enable VBScript debugger"), this);
    CheckDebug->setObjectName(QStringLiteral("CheckDebug"));
    // Kept as the "Debugger" setting for other installations; nothing here
    // could act on it.
    CheckDebug->setEnabled(false);
    CheckDebug->setToolTip(tr("No script debugger exists on this system."));
    auto *debugNote = new QLabel(tr("(no script debugger on this system)"), this);

    // Each field is taken as it changes, so OK pressed with Enter while a
    // field still has the focus keeps what was typed.
    connect(editMakroName, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int slot = selectedSlot();
        // An empty name would end the stored list there.
        if (slot == 0 || text.isEmpty())
            return;
        TCustomEntry &entry = host_.makroList().entry(slot);
        entry.Caption = text;
        listMakro->currentItem()->setText(text);
        if (QAction *action = actionOf(entry)) {
            action->setText(text);
            action->setToolTip(text);
            action->setStatusTip(text);
        }
    });
    connect(EditMakroModule, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (showing_)
            return;
        if (const int slot = selectedSlot())
            host_.makroList().entry(slot).Module = text;
        fillProcedures();
    });
    connect(EditMakroProcedure, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (const int slot = selectedSlot(); slot && !showing_)
            host_.makroList().entry(slot).Procedure = text;
    });
    connect(EditMakroSCut, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            chooseShortcut(index);
    });
    connect(EditMakroIcons, &QComboBox::currentIndexChanged, this, [this](int k) {
        const int slot = selectedSlot();
        if (slot == 0 || showing_ || k < 0)
            return;
        TCustomEntry &entry = host_.makroList().entry(slot);
        entry.Icon = k;
        const QIcon icon = k < icons_.size() ? icons_.at(k) : QIcon();
        if (QAction *action = actionOf(entry))
            action->setIcon(icon);
        listMakro->currentItem()->setIcon(icon);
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
    icons_ = icons;
    showing_ = true;
    EditMakroIcons->clear();
    for (int i = 0; i < icons_.size(); ++i)
        EditMakroIcons->addItem(icons_.at(i), QString::number(i));
    CheckDebug->setChecked(debugger);
    showing_ = false;
    fillModules();
    fillList(0);
}

bool MakrosPage::debugger() const
{
    return CheckDebug->isChecked();
}

int MakrosPage::selectedSlot() const
{
    const QListWidgetItem *item = listMakro->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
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

void MakrosPage::fillList(int selectRow)
{
    const ProgramList &list = host_.makroList();
    const QSignalBlocker blocker(listMakro);
    listMakro->clear();
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        auto *item = new QListWidgetItem(entry.Icon >= 0 && entry.Icon < icons_.size() ? icons_.at(entry.Icon) : QIcon(),
            entry.Caption, listMakro);
        item->setData(Qt::UserRole, slot);
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    }
    if (listMakro->count() > 0)
        listMakro->setCurrentRow(std::clamp(selectRow, 0, listMakro->count() - 1));
    listMakroClick();
}

void MakrosPage::listMakroClick()
{
    const int slot = selectedSlot();
    showing_ = true;
    if (slot) {
        const TCustomEntry &entry = host_.makroList().entry(slot);
        EditMakroSCut->setCurrentIndex(std::max(0, EditMakroSCut->findData(int(entry.ShortCut))));
        editMakroName->setText(entry.Caption);
        EditMakroModule->setCurrentIndex(EditMakroModule->findText(entry.Module));
        EditMakroModule->setCurrentText(entry.Module);
        fillProcedures();
        EditMakroProcedure->setCurrentIndex(EditMakroProcedure->findText(entry.Procedure));
        EditMakroProcedure->setCurrentText(entry.Procedure);
        EditMakroIcons->setCurrentIndex(entry.Icon < EditMakroIcons->count() ? entry.Icon : -1);
    } else {
        editMakroName->clear();
        EditMakroModule->setCurrentIndex(-1);
        EditMakroModule->setCurrentText(QString());
        EditMakroProcedure->clear();
        EditMakroProcedure->setCurrentText(QString());
        EditMakroSCut->setCurrentIndex(0);
        EditMakroIcons->setCurrentIndex(-1);
    }
    showing_ = false;
    updateEnabling();
}

void MakrosPage::updateEnabling()
{
    const bool selected = listMakro->currentItem() != nullptr;
    for (QWidget *field :
        std::initializer_list<QWidget *> { editMakroName, EditMakroModule, EditMakroSCut, EditMakroIcons, btnDelMakro })
        field->setEnabled(selected);
    EditMakroProcedure->setEnabled(selected && !EditMakroModule->currentText().isEmpty());
}

void MakrosPage::chooseShortcut(int index)
{
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    TCustomEntry &entry = host_.makroList().entry(slot);
    const quint16 code = index > 0 ? quint16(EditMakroSCut->itemData(index).toInt()) : 0;
    const QString owner = ShortcutOwner(host_.makroList(), slot, code, host_.makroReservedKeys());
    if (!owner.isEmpty()) {
        showing_ = true;
        EditMakroSCut->setCurrentIndex(std::max(0, EditMakroSCut->findData(int(entry.ShortCut))));
        showing_ = false;
        QString shown = owner;
        shown.remove(QLatin1Char('&'));
        message_(tr("%1 is already the key of \"%2\". Choose another key.").arg(ShortcutText(code), shown));
        return;
    }
    entry.ShortCut = code;
    if (QAction *action = actionOf(entry))
        action->setShortcut(QKeySequence(ShortcutKey(code)));
}

void MakrosPage::Button2Click()
{
    ProgramList &list = host_.makroList();
    // The 101st slot: the live entries are numbered anew (the actions are
    // made anew below), so deleted entries' slots serve again.
    if (list.PrgCount >= ProgramList::SlotCount && list.order.size() < ProgramList::SlotCount)
        list.compact();
    const int slot = list.add();
    if (slot == 0) {
        message_(tr("The list holds %1 makros, as many as it can. Delete one to add another.")
                     .arg(ProgramList::SlotCount));
        return;
    }
    TCustomEntry &entry = list.entry(slot);
    entry.Caption = QStringLiteral("NONAME") + QString::number(list.order.size());
    entry.Icon = 1;
    host_.rebuildMakroActions();
    fillList(int(list.order.size()) - 1);
}

void MakrosPage::deleteSelected()
{
    const int position = listMakro->currentRow();
    if (position < 0)
        return;
    host_.makroList().removeAt(position);
    host_.rebuildMakroActions();
    fillList(position); // the next entry, or the one before when the last went
}

void MakrosPage::takeListOrder()
{
    ProgramList &list = host_.makroList();
    QList<int> order;
    for (int row = 0; row < listMakro->count(); ++row)
        order.append(listMakro->item(row)->data(Qt::UserRole).toInt());
    if (order == list.order)
        return;
    list.order = order;
    host_.rebuildMakroActions();
    listMakroClick();
}

void MakrosPage::btnReloadMakrosClick()
{
    if (!ask_(tr("Reload all makros (this will reset all global variables!)?")))
        return;
    host_.reloadMakros();
    // Modules added by the reload are offered now.
    fillModules();
    listMakroClick();
}

bool MakrosPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listMakro && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
