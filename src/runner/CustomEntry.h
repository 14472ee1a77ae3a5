#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// One configured program (or macro): a row of the program list.
struct TCustomEntry {
    QString Id; // kept and written back unchanged
    QString Command; // command line with %f and %n placeholders
    QString Caption; // menu caption, may hold "&"
    QString Module; // macros only
    QString Procedure; // macros only
    quint16 ShortCut = 0; // virtual key in the low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000
    bool ForceCurrent = false; // run on the active document even inside a project
    bool Button = true; // read and kept; has no effect
    // The action standing for the entry; a QObject here so the core needs
    // no GUI module. Cleared by itself when the action is deleted.
    QPointer<QObject> Action;
    int Icon = 0; // index into the program icons
};

namespace ShortcutCode {
inline constexpr quint16 Shift = 0x2000;
inline constexpr quint16 Ctrl = 0x4000;
inline constexpr quint16 Alt = 0x8000;
inline constexpr quint16 KeyF1 = 0x70; // F1..F12 follow in order
} // namespace ShortcutCode

// One item of the shortcut box.
struct ShortcutChoice {
    QString text; // "Ctrl+A", "Shift+Ctrl+F5", " " for none
    quint16 code = 0; // 0 for the blank item
    QKeyCombination key; // the same key as Qt names it
};

// The 101 choices in their fixed order: the blank, Ctrl+A..Z, Ctrl+Alt+A..Z,
// F1..F12, Ctrl+F1..F12, Shift+F1..F12, Shift+Ctrl+F1..F12.
const QList<ShortcutChoice> &FillShortcutChoices();

// The choice's text of a code, empty for 0 or a code that is no choice.
QString ShortcutText(quint16 code);

// The code of a text among the choices, ignoring case; 0 when it is none
// of them (the blank, the empty text and "F13" included).
quint16 ShortcutCodeOf(const QString &text);

// The Qt key of a code; an empty combination for 0 or an unknown key.
QKeyCombination ShortcutKey(quint16 code);
