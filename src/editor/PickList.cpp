/*
 * A pop-up frame holding one list widget. pick fills the list, selects an entry, places the frame
 * at the caret and gives the list focus. An event filter on the list and its viewport turns keys
 * and mouse releases into taking, cancelling or ordinary list movement, according to the mode.
 * accept hides the pop-up and emits the chosen text.
 */
#include "editor/PickList.h"

#include "editor/TypingRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr QSize listSize(254, 101);
}

PickList::PickList(QWidget *parent) : QFrame(parent, Qt::Popup), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("PickList"));
    list_->setObjectName(QStringLiteral("Keywords"));
    setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    resize(listSize);
    // Keys reach the filter from the list, clicks from its viewport.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

void PickList::pick(Mode mode, const QStringList &items, int selected, QPoint caret)
{
    mode_ = mode;
    list_->clear();
    list_->addItems(items);
    if (selected >= 0 && selected < items.size()) {
        list_->setCurrentRow(selected);
        // The pick at the top, the ones after it below.
        list_->scrollToItem(list_->item(selected), QAbstractItemView::PositionAtTop);
    }
    // The screen under the caret, else the primary one; with no screen at all, a square of 1 << 20
    // pixels from the origin serves as the area.
    const QScreen *screen = QGuiApplication::screenAt(caret);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    move(TypingRules::popupPosition(caret, listSize, area));
    show();
    // The list gets the focus so that its keys pass through the filter.
    list_->setFocus();
}

void PickList::accept()
{
    const QListWidgetItem *item = list_->currentItem();
    // The pop-up hides in every case; no current item or an empty text emits nothing.
    const QString text = item ? item->text() : QString();
    hide();
    if (!text.isEmpty())
        Q_EMIT accepted(text);
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    // A release anywhere in the viewport accepts: on an item it takes that item, in empty space
    // the current one.
    if (event->type() == QEvent::MouseButtonRelease && watched == list_->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (QListWidgetItem *item = list_->itemAt(mouse->position().toPoint()))
            list_->setCurrentItem(item);
        accept();
        return true;
    }
    // Other events, and events of other objects, are not filtered.
    if (event->type() != QEvent::KeyPress || watched != list_)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // false lets the list itself move the selection.
        return false;
    case Qt::Key_Left:
        if (mode_ == Mode::Commands)
            return true; // moves nowhere in a one-column list, and takes nothing
        return false;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        // A modifier alone neither takes nor moves, so with Shift+letter it is the letter that
        // reaches the default case.
        return false;
    default:
        // In Commands mode any other key, Right included, takes the entry and is swallowed; in
        // Names mode it goes on to the list.
        if (mode_ == Mode::Commands) {
            accept();
            return true;
        }
        return false;
    }
}
