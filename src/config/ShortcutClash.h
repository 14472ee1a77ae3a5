#pragma once

#include "runner/ProgramList.h"

#include <QKeyCombination>
#include <QList>
#include <QString>

// A key the program's own commands use, with the caption of its owner.
struct ReservedKey {
    QKeyCombination key;
    QString owner;
};

// Keys of commands that the menus do not carry yet but the editor and the
// later dialogs take: Find, Find Again, Go to line, Bold, Italic, Underline.
const QList<ReservedKey> &PlannedCommandKeys();

// Who already uses a shortcut code, as a caption ("PDFLaTeX", "&Save"):
// another entry of the list than the one at slot, or a reserved key.
// Empty when the key is free or the code is 0. Qt fires neither of two
// actions that share a key, so such a choice must not be stored.
QString ShortcutOwner(const ProgramList &list, int slot, quint16 code, const QList<ReservedKey> &reserved);
