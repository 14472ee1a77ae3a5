#pragma once

#include "editor/EditorAdapter.h"

#include <QString>

#include <optional>

// The argument rules of the script API, apart from any editor: which texts
// count as numbers, how they become whole numbers, and the names
// exec_command knows.
namespace Macros {

// Not empty, and only the digits 0-9, '.' and ','. A minus sign fails, so
// negative numbers are "not numeric".
bool isNumericArgument(const QString &text);

// A text that passed isNumericArgument as a whole number: '.' or ',' marks
// the decimal part (one of them, once), which rounds to the nearest whole
// number, halves away from zero. Nothing when the text holds two marks or
// the number does not fit in 32 bits.
std::optional<int> wholeNumber(const QString &text);

// One entry of the editor command table.
struct EditorCommand {
    enum Kind {
        Move,
        Cut,
        Copy,
        Paste,
        Delete,
        Backspace,
        BlockIndent,
        BlockUnindent,
        InsertToggle,
        SetBookmark,
        GotoBookmark,
        DeleteLine,
        Undo,
        Redo
    };
    Kind kind = Move;
    EditorAdapter::Move move = EditorAdapter::Move::CharLeft; // for Move
    int bookmark = 0; // for SetBookmark and GotoBookmark
};

// The command of an upper-case name such as "CALEFT" or "CASETBOOKMARK3".
std::optional<EditorCommand> editorCommand(const QString &upperName);

} // namespace Macros
