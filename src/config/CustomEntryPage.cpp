#include "config/CustomEntryPage.h"

#include "config/OptionsHost.h"
#include "runner/ProgramList.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

QAction *actionOf(const TCustomEntry &entry)
{
    return qobject_cast<QAction *>(entry.Action.data());
}

} // namespace

CustomEntryPage::CustomEntryPage(OptionsHost &host, HostList hostList, QWidget *parent)
    : QWidget(parent), host_(host), hostList_(std::move(hostList))
{
    message_ = [this](const QString &text) { QMessageBox::warning(this, tr("Options"), text); };
}

QListWidget *CustomEntryPage::makeList(const char *name)
{
    list_ = new QListWidget(this);
    list_->setObjectName(QLatin1String(name));
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, &CustomEntryPage::showSelected);
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, &CustomEntryPage::takeListOrder,
        Qt::QueuedConnection);
    return list_;
}

std::pair<QPushButton *, QPushButton *> CustomEntryPage::makeAddDelete(const char *addName, const char *deleteName)
{
    auto *add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QLatin1String(addName));
    auto *del = new QPushButton(tr("&Delete"), this);
    del->setObjectName(QLatin1String(deleteName));
    for (QPushButton *button : { add, del })
        button->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CustomEntryPage::addEntry);
    connect(del, &QPushButton::clicked, this, &CustomEntryPage::deleteSelected);
    return { add, del };
}

// Each field is taken as it changes, so OK pressed with Enter while a field
// still has the focus keeps what was typed.

QLineEdit *CustomEntryPage::makeCaptionEdit(const char *name)
{
    caption_ = new QLineEdit(this);
    caption_->setObjectName(QLatin1String(name));
    connect(caption_, &QLineEdit::textEdited, this, &CustomEntryPage::takeCaption);
    return caption_;
}

QComboBox *CustomEntryPage::makeShortcutBox(const char *name)
{
    shortcut_ = new QComboBox(this);
    shortcut_->setObjectName(QLatin1String(name));
    for (const ShortcutChoice &choice : FillShortcutChoices())
        shortcut_->addItem(choice.text, int(choice.code));
    connect(shortcut_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            chooseShortcut(index);
    });
    return shortcut_;
}

QComboBox *CustomEntryPage::makeIconBox(const char *name)
{
    iconBox_ = new QComboBox(this);
    iconBox_->setObjectName(QLatin1String(name));
    connect(iconBox_, &QComboBox::currentIndexChanged, this, &CustomEntryPage::takeIcon);
    return iconBox_;
}

void CustomEntryPage::loadIcons(const QList<QIcon> &icons)
{
    icons_ = icons;
    showing_ = true;
    iconBox_->clear();
    for (int i = 0; i < icons_.size(); ++i)
        iconBox_->addItem(icons_.at(i), QString::number(i));
    showing_ = false;
}

QIcon CustomEntryPage::iconAt(int index) const
{
    return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon();
}

int CustomEntryPage::selectedSlot() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void CustomEntryPage::fillList(int selectRow)
{
    const ProgramList &list = entries();
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        auto *item = new QListWidgetItem(iconAt(entry.Icon), entry.Caption, list_);
        item->setData(Qt::UserRole, slot);
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    }
    if (list_->count() > 0)
        list_->setCurrentRow(std::clamp(selectRow, 0, list_->count() - 1));
    showSelected();
}

void CustomEntryPage::showSelected()
{
    const int slot = selectedSlot();
    const TCustomEntry *entry = slot ? &entries().entry(slot) : nullptr;
    showing_ = true;
    if (entry) {
        caption_->setText(entry->Caption);
        shortcut_->setCurrentIndex(std::max(0, shortcut_->findData(int(entry->ShortCut))));
        iconBox_->setCurrentIndex(entry->Icon < iconBox_->count() ? entry->Icon : -1);
    } else {
        caption_->clear();
        shortcut_->setCurrentIndex(0);
        iconBox_->setCurrentIndex(-1);
    }
    showFields(entry);
    showing_ = false;
    updateEnabling();
}

void CustomEntryPage::takeCaption(const QString &text)
{
    const int slot = selectedSlot();
    // An empty name would end the stored list there; the entry keeps its
    // last name until a new one is typed.
    if (slot == 0 || text.isEmpty())
        return;
    TCustomEntry &entry = entries().entry(slot);
    entry.Caption = text;
    list_->currentItem()->setText(text);
    if (QAction *action = actionOf(entry)) {
        action->setText(text);
        action->setToolTip(text);
        action->setStatusTip(text);
    }
}

void CustomEntryPage::takeIcon(int index)
{
    const int slot = selectedSlot();
    if (slot == 0 || showing_ || index < 0)
        return;
    TCustomEntry &entry = entries().entry(slot);
    entry.Icon = index;
    const QIcon icon = iconAt(index);
    if (QAction *action = actionOf(entry))
        action->setIcon(icon);
    list_->currentItem()->setIcon(icon);
}

void CustomEntryPage::chooseShortcut(int index)
{
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    TCustomEntry &entry = entries().entry(slot);
    const quint16 code = index > 0 ? quint16(shortcut_->itemData(index).toInt()) : 0;
    const QString owner = ShortcutOwner(entries(), slot, code, (host_.*hostList_.reservedKeys)());
    if (!owner.isEmpty()) {
        showing_ = true;
        shortcut_->setCurrentIndex(std::max(0, shortcut_->findData(int(entry.ShortCut))));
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

void CustomEntryPage::addEntry()
{
    ProgramList &list = entries();
    // The 101st slot: the live entries are numbered anew (the actions are
    // made anew below), so deleted entries' slots serve again.
    if (list.PrgCount >= ProgramList::SlotCount && list.order.size() < ProgramList::SlotCount)
        list.compact();
    const int slot = list.add();
    if (slot == 0) {
        message_(hostList_.fullMessage);
        return;
    }
    initNewEntry(list.entry(slot));
    (host_.*hostList_.rebuildActions)();
    fillList(int(list.order.size()) - 1);
}

void CustomEntryPage::deleteSelected()
{
    const int position = list_->currentRow();
    if (position < 0)
        return;
    entries().removeAt(position);
    (host_.*hostList_.rebuildActions)();
    fillList(position); // the next entry, or the one before when the last went
}

void CustomEntryPage::takeListOrder()
{
    ProgramList &list = entries();
    QList<int> order;
    for (int row = 0; row < list_->count(); ++row)
        order.append(list_->item(row)->data(Qt::UserRole).toInt());
    if (order == list.order)
        return;
    list.order = order;
    (host_.*hostList_.rebuildActions)();
    showSelected();
}

bool CustomEntryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
