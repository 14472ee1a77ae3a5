/*
 * Sets the shared Esc flag on every Esc key press it sees and lets the event go on unchanged, so
 * widgets still receive Esc.
 */
#include "platform/EscKeyFilter.h"

#include "platform/EscState.h"

#include <QKeyEvent>

bool EscKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        SetEscPressed();
    return QObject::eventFilter(watched, event);
}
