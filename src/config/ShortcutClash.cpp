#include "config/ShortcutClash.h"

#include <QCoreApplication>

const QList<ReservedKey> &PlannedCommandKeys()
{
    static const QList<ReservedKey> keys = {
        { Qt::CTRL | Qt::Key_F, QCoreApplication::translate("Commands", "&Find...") },
        { QKeyCombination(Qt::Key_F3), QCoreApplication::translate("Commands", "Find &Again") },
        { Qt::CTRL | Qt::Key_G, QCoreApplication::translate("Commands", "Go to line") },
        { Qt::CTRL | Qt::Key_B, QCoreApplication::translate("Commands", "Bold") },
        { Qt::CTRL | Qt::Key_I, QCoreApplication::translate("Commands", "Italic") },
        { Qt::CTRL | Qt::Key_U, QCoreApplication::translate("Commands", "Underline") },
    };
    return keys;
}

QString ShortcutOwner(const ProgramList &list, int slot, quint16 code, const QList<ReservedKey> &reserved)
{
    if (code == 0)
        return QString();
    for (const int other : list.order)
        if (other != slot && list.entry(other).ShortCut == code)
            return list.entry(other).Caption;
    const QKeyCombination key = ShortcutKey(code);
    for (const ReservedKey &taken : reserved)
        if (taken.key == key)
            return taken.owner;
    return QString();
}
