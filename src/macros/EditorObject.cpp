#include "macros/EditorObject.h"

#include "editor/EditorAdapter.h"

namespace Macros {

namespace EditorRows {

void setLine(EditorAdapter &editor, int row, const QString &text)
{
    const int start = editor.lineStart(row);
    const int end = row < editor.lineCount() ? editor.lineStart(row + 1) - 1 : editor.length();
    editor.replaceRange(start, end - start, text);
}

void insertLine(EditorAdapter &editor, int row, const QString &text)
{
    if (row <= editor.lineCount())
        editor.replaceRange(editor.lineStart(row), 0, text + QLatin1Char('\n'));
    else
        editor.replaceRange(editor.length(), 0, QLatin1Char('\n') + text);
}

void deleteLine(EditorAdapter &editor, int row)
{
    const int start = editor.lineStart(row);
    if (row < editor.lineCount())
        editor.replaceRange(start, editor.lineStart(row + 1) - start, QString());
    else if (row > 1) // the last line takes the break before it
        editor.replaceRange(start - 1, editor.length() - start + 1, QString());
    else
        editor.replaceRange(0, editor.length(), QString());
}

} // namespace EditorRows

EditorLines::EditorLines(EditorAdapter *editor, QObject *parent) : ScriptStrings(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Lines"));
}

// Counted as a string list counts its text: a final line break ends the
// last line and starts none (an empty text has no lines), where the editor
// shows one more, empty row.
int EditorLines::count() const
{
    const int rows = editor_->lineCount();
    return editor_->lineStart(rows) == editor_->length() ? rows - 1 : rows;
}

QString EditorLines::string(int index) const
{
    return editor_->line(index + 1);
}

void EditorLines::setString(int index, const QString &text)
{
    EditorRows::setLine(*editor_, index + 1, text);
}

void EditorLines::insert(int index, const QString &text)
{
    EditorRows::insertLine(*editor_, index + 1, text);
}

void EditorLines::remove(int index)
{
    EditorRows::deleteLine(*editor_, index + 1);
}

void EditorLines::clear()
{
    editor_->replaceRange(0, editor_->length(), QString());
}

QString EditorLines::text() const
{
    return editor_->text();
}

void EditorLines::setText(const QString &text)
{
    editor_->replaceRange(0, editor_->length(), text);
}

EditorObject *EditorObject::of(EditorAdapter *editor)
{
    if (!editor)
        return nullptr;
    if (auto *existing = editor->findChild<EditorObject *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new EditorObject(editor);
}

EditorObject::EditorObject(EditorAdapter *editor)
    : QObject(editor), editor_(editor), lines_(new EditorLines(editor, this))
{
    setObjectName(QStringLiteral("oEditWindow"));
}

QString EditorObject::text() const
{
    return editor_->text();
}

void EditorObject::setText(const QString &text)
{
    editor_->replaceRange(0, editor_->length(), text);
}

QString EditorObject::selText() const
{
    return editor_->selectedText();
}

void EditorObject::setSelText(const QString &text)
{
    editor_->replaceSelection(text);
}

int EditorObject::selStart() const
{
    return editor_->selectionStart();
}

void EditorObject::setSelStart(int start)
{
    editor_->setSelection(qBound(0, start, editor_->length()), 0);
}

int EditorObject::selLength() const
{
    return editor_->selectionLength();
}

void EditorObject::setSelLength(int length)
{
    const int start = editor_->selectionStart();
    editor_->setSelection(start, qBound(0, length, editor_->length() - start));
}

int EditorObject::caretRow() const
{
    return editor_->caretRow();
}

void EditorObject::setCaretRow(int row)
{
    editor_->setCaretRow(qBound(1, row, editor_->lineCount()));
}

int EditorObject::lineCount() const
{
    return editor_->lineCount();
}

bool EditorObject::modified() const
{
    return editor_->isModified();
}

void EditorObject::setModified(bool modified)
{
    editor_->setModified(modified);
}

bool EditorObject::insertMode() const
{
    return editor_->insertMode();
}

void EditorObject::setInsertMode(bool insert)
{
    editor_->setInsertMode(insert);
}

bool EditorObject::wordWrap() const
{
    return editor_->wordWrap();
}

void EditorObject::setWordWrap(bool on)
{
    editor_->setWordWrap(on);
}

} // namespace Macros
