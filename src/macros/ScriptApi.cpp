/*
 * Implements the named editor functions behind ScriptApi. A static table maps each name to the
 * number of arguments it needs, to which argument must be numeric, and to an action that runs
 * against a Call bundling the active TeX editor, the arguments and the host. call_function finds
 * the entry by name, checks the argument count and the numeric argument itself, and then runs the
 * action. Actions report failures by throwing ActionError, which call_function rethrows as
 * ShellFunctionError with "Error in <name>: " before the message. Rows and columns given by
 * scripts count from 1, while text positions count from 0.
 */
#include "macros/ScriptApi.h"

#include "editor/EditorAdapter.h"
#include "macros/ApiArguments.h"
#include "macros/EditorObject.h"
#include "vbscript/ScriptError.h"

#include <QFileInfo>

#include <functional>

namespace Macros {

namespace {

// A failure inside a function's action; the dispatcher puts "Error in "
// and the function's name before it.
struct ActionError {
    QString message;
};

// Converts a script value to text. A ScriptError from the conversion becomes an ActionError with
// the same description, so the dispatcher can put the function's name before it.
QString textOf(const vbs::Variant &value)
{
    try {
        return value.toString();
    } catch (const vbs::ScriptError &e) {
        throw ActionError { e.description };
    }
}

// Accepts only what wholeNumber reads from the value's text, so "12" gives 12. Any text
// wholeNumber rejects throws an error that quotes that text.
int numberOf(const vbs::Variant &value)
{
    const QString text = textOf(value);
    if (const std::optional<int> n = wholeNumber(text))
        return *n;
    throw ActionError { QStringLiteral("\"%1\" is not a whole number").arg(text) };
}

// The index error of the line list, as TStrings words it.
[[noreturn]] void indexError(int index)
{
    throw ActionError { QStringLiteral("List index out of bounds (%1)").arg(index) };
}

// Everything an action gets. The editor may be null, so actions reach it only through edit(),
// which throws "No TeX document is active." The argument list and the host are references that
// last only as long as one call_function.
struct Call {
    EditorAdapter *editor = nullptr;
    const std::vector<vbs::Variant> &args;
    ScriptApiHost &host;

    EditorAdapter &edit() const
    {
        if (!editor)
            throw ActionError { QStringLiteral("No TeX document is active.") };
        return *editor;
    }
    // Has no bounds check. call_function has already made sure there are at least `needed`
    // arguments, and every action indexes only below its own needed count.
    const vbs::Variant &arg(std::size_t i) const { return args[i]; }
};

using Action = std::function<vbs::Variant(const Call &)>;

// needed is checked only when it is above zero. numeric says whether call_function tests argument
// 0 before the action runs; First and FirstOfTwo test the same argument and differ only in the
// wording of the error.
struct Function {
    const char *name;
    int needed; // arguments the function needs
    enum { None,
        First,
        FirstOfTwo } numeric;
    Action action;
};

// The empty value that actions return when they have no result.
const vbs::Variant kEmpty;

// Maps each command kind to one editor call. extend reaches only Move and is ignored by every
// other kind. InsertToggle flips whatever mode is current.
void runCommand(EditorAdapter &editor, const EditorCommand &command, bool extend)
{
    switch (command.kind) {
    case EditorCommand::Move:
        editor.moveCaret(command.move, extend);
        break;
    case EditorCommand::Cut:
        editor.cut();
        break;
    case EditorCommand::Copy:
        editor.copy();
        break;
    case EditorCommand::Paste:
        editor.paste();
        break;
    case EditorCommand::Delete:
        editor.deleteForward();
        break;
    case EditorCommand::Backspace:
        editor.deleteBackward();
        break;
    case EditorCommand::BlockIndent:
        editor.indentSelectedRows();
        break;
    case EditorCommand::BlockUnindent:
        editor.unindentSelectedRows();
        break;
    case EditorCommand::InsertToggle:
        editor.setInsertMode(!editor.insertMode());
        break;
    case EditorCommand::SetBookmark:
        editor.setBookmark(command.bookmark);
        break;
    case EditorCommand::GotoBookmark:
        editor.gotoBookmark(command.bookmark);
        break;
    case EditorCommand::DeleteLine:
        editor.deleteCaretRow();
        break;
    case EditorCommand::Undo:
        editor.undo();
        break;
    case EditorCommand::Redo:
        editor.redo();
        break;
    }
}

// Line N counted from 1, as an index into the line list.
int checkedRow(const EditorAdapter &editor, int row)
{
    // Rows outside 1..lineCount raise the list error with the 0-based index, so row 0 reports
    // index -1 and row 5 of a 4-line text reports 4. A valid row comes back unchanged.
    if (row < 1 || row > editor.lineCount())
        indexError(row - 1);
    return row;
}

const std::vector<Function> &functions()
{
    // Built once, on the first lookup, and searched in order by call_function.
    static const std::vector<Function> table = {
        { "set_sel_text", 1, Function::None,
            [](const Call &c) {
                const QString text = textOf(c.arg(0));
                c.edit().replaceSelection(text);
                return kEmpty;
            } },
        { "get_sel_text", 0, Function::None, [](const Call &c) { return vbs::Variant(c.edit().selectedText()); } },
        { "get_caret_row", 0, Function::None,
            [](const Call &c) { return vbs::Variant::fromLong(c.edit().caretRow()); } },
        { "set_caret_row", 1, Function::First,
            [](const Call &c) {
                const int row = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                // Clamps instead of failing: row 0 moves to row 1, and row 99 of a 10-line text
                // moves to row 10.
                e.setCaretRow(qBound(1, row, e.lineCount()));
                return kEmpty;
            } },
        { "get_caret_offset_col", 0, Function::None,
            [](const Call &c) { return vbs::Variant::fromLong(c.edit().caretColumn() + 1); } },
        { "set_caret_offset_col", 1, Function::First,
            [](const Call &c) {
                const int column = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                const int row = e.caretRow();
                const int length = static_cast<int>(e.line(row).size());
                // Script columns count from 1 and the caret offset counts from 0. The column is
                // clamped to the line, so on a 5-character line column 9 puts the caret at offset
                // 5 (its end) and column 0 puts it at offset 0.
                e.setCaretPosition(e.lineStart(row) + qBound(0, column - 1, length));
                return kEmpty;
            } },
        { "get_line", 1, Function::First,
            [](const Call &c) {
                const int row = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                // Unlike set_caret_row, a row out of range is an error here, not clamped.
                return vbs::Variant(e.line(checkedRow(e, row)));
            } },
        { "insert_line", 2, Function::FirstOfTwo,
            [](const Call &c) {
                const int index = numberOf(c.arg(0));
                const QString text = textOf(c.arg(1));
                EditorAdapter &e = c.edit();
                // index counts from 0, as in the line list, and becomes row index + 1. An index
                // equal to lineCount is accepted and passes row lineCount + 1; any larger index
                // raises the list error.
                if (index > e.lineCount())
                    indexError(index);
                EditorRows::insertLine(e, index + 1, text);
                return kEmpty;
            } },
        { "del_line", 1, Function::First,
            [](const Call &c) {
                const int row = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                EditorRows::deleteLine(e, checkedRow(e, row));
                return kEmpty;
            } },
        { "exec_command", 2, Function::None,
            [](const Call &c) {
                // The second argument is read first, so a bad second argument fails before the
                // name is looked at. extend is true only for the text "true" in any letter case;
                // any other text means false. The name is upper-cased both for the lookup and in
                // the error.
                const bool extend = textOf(c.arg(1)).toUpper() == QLatin1String("TRUE");
                const QString name = textOf(c.arg(0)).toUpper();
                const std::optional<EditorCommand> command = editorCommand(name);
                if (!command)
                    throw ActionError { QStringLiteral("Invalid argument for exec_command: ") + name };
                runCommand(c.edit(), *command, extend);
                return kEmpty;
            } },
        { "get_sel_start", 0, Function::None,
            [](const Call &c) { return vbs::Variant::fromLong(c.edit().selectionStart()); } },
        { "set_sel_start", 1, Function::First,
            [](const Call &c) {
                const int start = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                // Clamps the start to 0..length and collapses the selection to nothing at that
                // point.
                e.setSelection(qBound(0, start, e.length()), 0);
                return kEmpty;
            } },
        { "get_sel_length", 0, Function::None,
            [](const Call &c) { return vbs::Variant::fromLong(c.edit().selectionLength()); } },
        { "set_sel_length", 1, Function::First,
            [](const Call &c) {
                const int length = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                const int start = e.selectionStart();
                // Keeps the start and stops the selection at the end of the text: with a start of
                // 10 in 25 characters, a length of 40 becomes 15.
                e.setSelection(start, qBound(0, length, e.length() - start));
                return kEmpty;
            } },
        { "get_chars_before_line", 0, Function::None,
            [](const Call &c) {
                EditorAdapter &e = c.edit();
                // The offset where the row holding the selection start begins.
                return vbs::Variant::fromLong(e.lineStart(e.rowOf(e.selectionStart())));
            } },
        { "get_filename", 0, Function::None, [](const Call &c) { return vbs::Variant(c.host.activeFileName()); } },
        { "open_file", 1, Function::None,
            [](const Call &c) {
                const QString path = textOf(c.arg(0));
                const QFileInfo info(path);
                // Rejects an empty path, a path that does not exist and a directory before the
                // host is asked to open anything.
                if (path.isEmpty() || !info.exists() || info.isDir())
                    throw ActionError { QStringLiteral("File does not exist (") + path + QLatin1Char(')') };
                c.host.openFile(path);
                return kEmpty;
            } },
        { "get_main_file", 0, Function::None,
            [](const Call &c) {
                const QString file = c.host.activeFileName();
                // Empty when no document window is open; otherwise whatever the host has recorded
                // for the active file, which may also be empty.
                return vbs::Variant(file.isEmpty() ? QString() : c.host.mainFileOf(file));
            } },
        { "dde_open", 3, Function::None,
            [](const Call &) -> vbs::Variant {
                // The DDE functions always fail. Their argument counts are still checked first, so
                // dde_open with two arguments reports "Not enough parameters" rather than this
                // text.
                throw ActionError { QStringLiteral("Error opening DDE Conversation in dde_open") };
            } },
        { "dde_close", 0, Function::None,
            [](const Call &) -> vbs::Variant {
                throw ActionError { QStringLiteral("DDE is not available on this system.") };
            } },
        { "dde_request", 1, Function::None,
            [](const Call &) -> vbs::Variant {
                throw ActionError { QStringLiteral("DDE is not available on this system.") };
            } },
        { "dde_exe", 1, Function::None,
            [](const Call &) -> vbs::Variant {
                throw ActionError { QStringLiteral("DDE is not available on this system.") };
            } },
        { "set_line", 2, Function::FirstOfTwo,
            [](const Call &c) {
                const int row = numberOf(c.arg(0));
                const QString text = textOf(c.arg(1));
                EditorAdapter &e = c.edit();
                EditorRows::setLine(e, checkedRow(e, row), text);
                return kEmpty;
            } },
        { "line_from_pos", 1, Function::First,
            [](const Call &c) {
                const int position = numberOf(c.arg(0));
                EditorAdapter &e = c.edit();
                // A position equal to the length is allowed. The result counts rows from 0, one
                // less than rowOf, so position 0 gives 0.
                if (position > e.length())
                    throw ActionError { QStringLiteral("Position %1 is beyond the end of the text (%2)")
                                            .arg(position)
                                            .arg(e.length()) };
                return vbs::Variant::fromLong(e.rowOf(position) - 1);
            } },
        // Handled but not in the published list.
        { "get_text", 0, Function::None, [](const Call &c) { return vbs::Variant(c.edit().text()); } },
        { "get_token_text", 0, Function::None,
            [](const Call &c) {
                EditorAdapter &e = c.edit();
                // The token under the caret, not under the selection start.
                return vbs::Variant(e.tokenAt(e.caretPosition()));
            } },
    };
    return table;
}

} // namespace

// A fixed list of names. get_text and get_token_text can be called through call_function but are
// left out of it.
QString ScriptApi::get_function_list() const
{
    return QStringLiteral("set_sel_text,get_sel_text,get_caret_row,set_caret_row,get_caret_offset_col,"
                          "set_caret_offset_col,get_line,insert_line,del_line,exec_command,get_sel_start,"
                          "set_sel_start,get_sel_length,set_sel_length,get_chars_before_line,get_filename,"
                          "open_file,get_main_file,dde_open,dde_close,dde_request,dde_exe,set_line,line_from_pos");
}

// Returns false, rather than throwing, when the value has no text form.
bool ScriptApi::is_numeric_argument(const vbs::Variant &value)
{
    try {
        return isNumericArgument(value.toString());
    } catch (const vbs::ScriptError &) {
        return false;
    }
}

vbs::Variant ScriptApi::call_function(const QString &name, const std::vector<vbs::Variant> *args)
{
    // Stands in for a null args pointer, so the checks below see zero arguments.
    static const std::vector<vbs::Variant> none;
    for (const Function &f : functions()) {
        if (name != QLatin1String(f.name))
            continue;
        const std::vector<vbs::Variant> &list = args ? *args : none;
        // The count is checked before the numeric test, so list[0] exists there: every entry
        // marked First needs 1 argument and every entry marked FirstOfTwo needs 2.
        if (f.needed > 0 && list.size() < std::size_t(f.needed))
            throw ShellFunctionError { QStringLiteral("Not enough parameters for ") + name + QLatin1Char('!') };
        if (f.numeric != Function::None && !is_numeric_argument(list[0]))
            throw ShellFunctionError { QStringLiteral("Error in ") + name
                + (f.numeric == Function::FirstOfTwo ? QStringLiteral(": 1st parameter is not numeric!")
                                                     : QStringLiteral(": Parameter is not numeric!")) };
        try {
            // The editor is fetched anew on each call and may be null; only actions that touch it
            // fail in that case.
            return f.action(Call { host_.activeTeXEditor(), list, host_ });
        } catch (const ActionError &e) {
            throw ShellFunctionError { QStringLiteral("Error in ") + name + QStringLiteral(": ") + e.message };
        }
    }
    // Names match exactly, letter case included, so "Get_Line" ends here.
    throw ShellFunctionError { QStringLiteral("Unknown function: ") + name };
}

} // namespace Macros
