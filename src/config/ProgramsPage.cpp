#include "config/ProgramsPage.h"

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

namespace {

QAction *actionOf(const TCustomEntry &entry)
{
    return qobject_cast<QAction *>(entry.Action.data());
}

} // namespace

ProgramsPage::ProgramsPage(OptionsHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("TabPrograms"));
    message_ = [this](const QString &text) { QMessageBox::warning(this, tr("Options"), text); };

    ListPrg = new QListWidget(this);
    ListPrg->setObjectName(QStringLiteral("ListPrg"));
    ListPrg->setDragDropMode(QAbstractItemView::InternalMove);
    ListPrg->setDefaultDropAction(Qt::MoveAction);
    ListPrg->setSelectionMode(QAbstractItemView::SingleSelection);
    ListPrg->installEventFilter(this);
    connect(ListPrg, &QListWidget::currentRowChanged, this, &ProgramsPage::ListPrgClick);
    connect(ListPrg->model(), &QAbstractItemModel::rowsMoved, this, &ProgramsPage::takeListOrder,
        Qt::QueuedConnection);

    auto *add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("BtnAddPrg"));
    auto *del = new QPushButton(tr("&Delete"), this);
    del->setObjectName(QStringLiteral("BtnDelPrg"));
    for (QPushButton *button : { add, del })
        button->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &ProgramsPage::BtnAddPrgClick);
    connect(del, &QPushButton::clicked, this, &ProgramsPage::deleteSelected);

    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditCommline = new QLineEdit(this);
    EditCommline->setObjectName(QStringLiteral("EditCommline"));
    EditSCut = new QComboBox(this);
    EditSCut->setObjectName(QStringLiteral("EditSCut"));
    for (const ShortcutChoice &choice : FillShortcutChoices())
        EditSCut->addItem(choice.text, int(choice.code));
    EditForce = new QCheckBox(tr("Force execution on current file."), this);
    EditForce->setObjectName(QStringLiteral("EditForce"));
    EditIcons = new QComboBox(this);
    EditIcons->setObjectName(QStringLiteral("EditIcons"));

    // Each field is taken as it changes, so OK pressed with Enter while a
    // field still has the focus keeps what was typed.
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int slot = selectedSlot();
        // An empty name would end the stored list there; the entry keeps
        // its last name until a new one is typed.
        if (slot == 0 || text.isEmpty())
            return;
        TCustomEntry &entry = host_.programList().entry(slot);
        entry.Caption = text;
        ListPrg->currentItem()->setText(text);
        if (QAction *action = actionOf(entry)) {
            action->setText(text);
            action->setToolTip(text);
            action->setStatusTip(text);
        }
    });
    connect(EditCommline, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const int slot = selectedSlot())
            host_.programList().entry(slot).Command = text;
    });
    connect(EditSCut, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            chooseShortcut(index);
    });
    connect(EditForce, &QCheckBox::toggled, this, [this](bool on) {
        if (const int slot = selectedSlot(); slot && !showing_)
            host_.programList().entry(slot).ForceCurrent = on;
    });
    connect(EditIcons, &QComboBox::currentIndexChanged, this, [this](int k) {
        const int slot = selectedSlot();
        if (slot == 0 || showing_ || k < 0)
            return;
        TCustomEntry &entry = host_.programList().entry(slot);
        entry.Icon = k;
        const QIcon icon = k < icons_.size() ? icons_.at(k) : QIcon();
        if (QAction *action = actionOf(entry))
            action->setIcon(icon);
        ListPrg->currentItem()->setIcon(icon);
    });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(ListPrg, 1);
    top->addLayout(buttons);
    auto *fields = new QFormLayout;
    fields->addRow(tr("Name:"), EditName);
    fields->addRow(tr("Command line:"), EditCommline);
    fields->addRow(tr("Shortcut:"), EditSCut);
    fields->addRow(tr("Icon:"), EditIcons);
    fields->addRow(EditForce);
    auto *help = new QLabel(tr("%f - Filename without extension. %n - Current Linenumber in Editor."), this);
    help->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fields);
    layout->addWidget(help);
}

void ProgramsPage::load(const QList<QIcon> &icons)
{
    icons_ = icons;
    showing_ = true;
    EditIcons->clear();
    for (int i = 0; i < icons_.size(); ++i)
        EditIcons->addItem(icons_.at(i), QString::number(i));
    showing_ = false;
    fillList(0);
}

int ProgramsPage::selectedSlot() const
{
    const QListWidgetItem *item = ListPrg->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ProgramsPage::fillList(int selectRow)
{
    const ProgramList &list = host_.programList();
    const QSignalBlocker blocker(ListPrg);
    ListPrg->clear();
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        auto *item = new QListWidgetItem(entry.Icon >= 0 && entry.Icon < icons_.size() ? icons_.at(entry.Icon) : QIcon(),
            entry.Caption, ListPrg);
        item->setData(Qt::UserRole, slot);
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    }
    if (ListPrg->count() > 0)
        ListPrg->setCurrentRow(std::clamp(selectRow, 0, ListPrg->count() - 1));
    ListPrgClick();
}

void ProgramsPage::ListPrgClick()
{
    const int slot = selectedSlot();
    showing_ = true;
    if (slot) {
        const TCustomEntry &entry = host_.programList().entry(slot);
        EditName->setText(entry.Caption);
        EditCommline->setText(entry.Command);
        EditSCut->setCurrentIndex(std::max(0, EditSCut->findData(int(entry.ShortCut))));
        EditForce->setChecked(entry.ForceCurrent);
        EditIcons->setCurrentIndex(entry.Icon < EditIcons->count() ? entry.Icon : -1);
    } else {
        EditName->clear();
        EditCommline->clear();
        EditSCut->setCurrentIndex(0);
        EditForce->setChecked(false);
        EditIcons->setCurrentIndex(-1);
    }
    showing_ = false;
    updateEnabling();
}

void ProgramsPage::updateEnabling()
{
    const bool any = ListPrg->count() > 0;
    for (QWidget *field : std::initializer_list<QWidget *> { EditName, EditCommline, EditSCut, EditForce, EditIcons })
        field->setEnabled(any);
}

void ProgramsPage::chooseShortcut(int index)
{
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    TCustomEntry &entry = host_.programList().entry(slot);
    const quint16 code = index > 0 ? quint16(EditSCut->itemData(index).toInt()) : 0;
    const QString owner = ShortcutOwner(host_.programList(), slot, code, host_.reservedKeys());
    if (!owner.isEmpty()) {
        showing_ = true;
        EditSCut->setCurrentIndex(std::max(0, EditSCut->findData(int(entry.ShortCut))));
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

void ProgramsPage::BtnAddPrgClick()
{
    ProgramList &list = host_.programList();
    if (list.PrgCount >= ProgramList::SlotCount && list.order.size() < ProgramList::SlotCount)
        list.compact(); // the actions are made anew below
    const int slot = list.add();
    if (slot == 0) {
        message_(tr("The list holds %1 programs, as many as it can. Delete one to add another.")
                     .arg(ProgramList::SlotCount));
        return;
    }
    // A number no other entry's name uses, so two new entries never share a caption.
    int number = int(list.order.size());
    const auto taken = [&list](const QString &caption) {
        return std::any_of(list.order.cbegin(), list.order.cend(),
            [&](int other) { return list.entry(other).Caption == caption; });
    };
    while (taken(QStringLiteral("NONAME") + QString::number(number)))
        ++number;
    list.entry(slot).Caption = QStringLiteral("NONAME") + QString::number(number);
    host_.rebuildProgramActions();
    fillList(int(list.order.size()) - 1);
}

void ProgramsPage::deleteSelected()
{
    const int position = ListPrg->currentRow();
    if (position < 0)
        return;
    host_.programList().removeAt(position);
    host_.rebuildProgramActions();
    fillList(position); // the next entry, or the one before when the last went
}

void ProgramsPage::takeListOrder()
{
    ProgramList &list = host_.programList();
    QList<int> order;
    for (int row = 0; row < ListPrg->count(); ++row)
        order.append(ListPrg->item(row)->data(Qt::UserRole).toInt());
    if (order == list.order)
        return;
    list.order = order;
    host_.rebuildProgramActions();
    ListPrgClick();
}

bool ProgramsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListPrg && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
