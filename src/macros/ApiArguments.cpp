#include "macros/ApiArguments.h"

#include <climits>
#include <cmath>

namespace Macros {

bool isNumericArgument(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    return true;
}

std::optional<int> wholeNumber(const QString &text)
{
    if (!isNumericArgument(text))
        return std::nullopt;
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (number.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    if (number.startsWith(QLatin1Char('.')))
        number.prepend(QLatin1Char('0'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double rounded = std::round(value);
    if (rounded > INT_MAX)
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<EditorCommand> editorCommand(const QString &upperName)
{
    using M = EditorAdapter::Move;
    struct Named {
        const char *name;
        EditorCommand command;
    };
    static const Named table[] = {
        { "CALEFT", { EditorCommand::Move, M::CharLeft, 0 } },
        { "CARIGHT", { EditorCommand::Move, M::CharRight, 0 } },
        { "CALINEHOME", { EditorCommand::Move, M::LineHome, 0 } },
        { "CALINEEND", { EditorCommand::Move, M::LineEnd, 0 } },
        { "CAUP", { EditorCommand::Move, M::LineUp, 0 } },
        { "CADOWN", { EditorCommand::Move, M::LineDown, 0 } },
        { "CAPAGEUP", { EditorCommand::Move, M::PageUp, 0 } },
        { "CAPAGEDOWN", { EditorCommand::Move, M::PageDown, 0 } },
        { "CAWORDLEFT", { EditorCommand::Move, M::WordLeft, 0 } },
        { "CAWORDRIGHT", { EditorCommand::Move, M::WordRight, 0 } },
        { "CADOCSTART", { EditorCommand::Move, M::DocumentStart, 0 } },
        { "CADOCEND", { EditorCommand::Move, M::DocumentEnd, 0 } },
        { "CACUT", { EditorCommand::Cut, M::CharLeft, 0 } },
        { "CACOPY", { EditorCommand::Copy, M::CharLeft, 0 } },
        { "CAPASTE", { EditorCommand::Paste, M::CharLeft, 0 } },
        { "CADELETE", { EditorCommand::Delete, M::CharLeft, 0 } },
        { "CABACKSPACE", { EditorCommand::Backspace, M::CharLeft, 0 } },
        { "CABLOCKIND", { EditorCommand::BlockIndent, M::CharLeft, 0 } },
        { "CABLOCKUND", { EditorCommand::BlockUnindent, M::CharLeft, 0 } },
        { "CAINSTOGGLE", { EditorCommand::InsertToggle, M::CharLeft, 0 } },
        { "CADELETELINE", { EditorCommand::DeleteLine, M::CharLeft, 0 } },
        { "CAUNDO", { EditorCommand::Undo, M::CharLeft, 0 } },
        { "CAREDO", { EditorCommand::Redo, M::CharLeft, 0 } },
    };
    for (const Named &entry : table)
        if (upperName == QLatin1String(entry.name))
            return entry.command;
    // The twenty bookmark names: the command's name and one digit.
    for (const auto &[prefix, kind] : { std::pair { QLatin1String("CASETBOOKMARK"), EditorCommand::SetBookmark },
             std::pair { QLatin1String("CAGOTOBOOKMARK"), EditorCommand::GotoBookmark } }) {
        if (upperName.size() == prefix.size() + 1 && upperName.startsWith(prefix) && upperName.back().isDigit()
            && upperName.back().unicode() < 128) {
            EditorCommand command;
            command.kind = kind;
            command.bookmark = upperName.back().unicode() - '0';
            return command;
        }
    }
    return std::nullopt;
}

} // namespace Macros
