/*
 * Builds the fixed table of shortcut choices once and turns a shortcut code (a virtual key in the
 * low byte, modifier bits above) into the choice's text and into a Qt key combination.
 * ShortcutCodeOf goes the other way by searching that table, so only codes that are in it map back
 * from text.
 */
#include "runner/CustomEntry.h"

namespace {

QList<ShortcutChoice> makeChoices()
{
    using namespace ShortcutCode;
    QList<ShortcutChoice> choices;
    choices.reserve(101);
    // The blank item comes first with code 0, so index 0 of the box means no shortcut.
    choices.append({ QStringLiteral(" "), 0, QKeyCombination() });

    const auto add = [&choices](quint16 code) {
        choices.append({ ShortcutText(code), code, ShortcutKey(code) });
    };
    for (quint16 letter = 'A'; letter <= 'Z'; ++letter)
        add(Ctrl | letter);
    for (quint16 letter = 'A'; letter <= 'Z'; ++letter)
        add(Ctrl | Alt | letter);
    // The F-key blocks follow this list's order: plain, Ctrl, Shift, Shift+Ctrl. That makes 1 + 26
    // + 26 + 4 × 12 = 101 items, the count reserved above.
    for (const quint16 modifiers : { quint16(0), Ctrl, Shift, quint16(Shift | Ctrl) })
        for (quint16 f = 0; f < 12; ++f)
            add(modifiers | quint16(KeyF1 + f));
    return choices;
}

QString keyName(quint16 vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(vk));
    // F1 to F24 get names here although the table stops at F12, so ShortcutText(KeyF1 + 12) gives
    // "F13" while ShortcutCodeOf("F13") finds nothing.
    if (vk >= ShortcutCode::KeyF1 && vk < ShortcutCode::KeyF1 + 24)
        return QLatin1Char('F') + QString::number(vk - ShortcutCode::KeyF1 + 1);
    return QString();
}

} // namespace

const QList<ShortcutChoice> &FillShortcutChoices()
{
    static const QList<ShortcutChoice> choices = makeChoices();
    return choices;
}

QString ShortcutText(quint16 code)
{
    const QString key = keyName(code & 0xFF);
    if (key.isEmpty())
        return QString();
    QString text;
    // Modifiers are written in the order Shift, Ctrl, Alt: Ctrl | Alt | 'A' = 0xC041 gives
    // "Ctrl+Alt+A".
    if (code & ShortcutCode::Shift)
        text += QLatin1String("Shift+");
    if (code & ShortcutCode::Ctrl)
        text += QLatin1String("Ctrl+");
    if (code & ShortcutCode::Alt)
        text += QLatin1String("Alt+");
    return text + key;
}

quint16 ShortcutCodeOf(const QString &text)
{
    for (const ShortcutChoice &choice : FillShortcutChoices())
        if (choice.code != 0 && choice.text.compare(text, Qt::CaseInsensitive) == 0)
            return choice.code;
    return 0;
}

QKeyCombination ShortcutKey(quint16 code)
{
    const quint16 vk = code & 0xFF;
    Qt::Key key;
    if (vk >= 'A' && vk <= 'Z')
        key = Qt::Key(Qt::Key_A + (vk - 'A'));
    else if (vk >= ShortcutCode::KeyF1 && vk < ShortcutCode::KeyF1 + 24)
        key = Qt::Key(Qt::Key_F1 + (vk - ShortcutCode::KeyF1));
    else
        return QKeyCombination();
    Qt::KeyboardModifiers modifiers;
    if (code & ShortcutCode::Shift)
        modifiers |= Qt::ShiftModifier;
    if (code & ShortcutCode::Ctrl)
        modifiers |= Qt::ControlModifier;
    if (code & ShortcutCode::Alt)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, key);
}
