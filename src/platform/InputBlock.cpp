/*
 * Installs itself as an application-wide event filter for its lifetime and swallows user input
 * before any object sees it. Esc presses are still recorded through SetEscPressed(), and every
 * event type not listed passes through, so painting and timers keep working.
 */
#include "platform/InputBlock.h"

#include "platform/EscState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

InputBlock::InputBlock()
{
    // Requires a QCoreApplication to exist for as long as the block lives; the destructor removes
    // the filter again.
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlock::~InputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            SetEscPressed();
        // Esc is recorded but still eaten, like every other key.
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // Closes from the window system are spontaneous and are eaten; closes the program sends
        // itself pass on.
        return event->spontaneous();
    default:
        return false;
    }
}
