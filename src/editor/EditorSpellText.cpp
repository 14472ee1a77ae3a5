/*
 * Presents an editor's rows to the spelling code as lines counted from 0, adding one to each index
 * to reach the editor's rows from 1, and lets an interactive check select, show and replace words.
 */
#include "editor/EditorSpellText.h"

#include "editor/EditorAdapter.h"

EditorSpellText::EditorSpellText(EditorAdapter *editor, int lastRow) : editor_(editor), lastRow_(lastRow)
{
}

int EditorSpellText::lineCount() const
{
    const int rows = editor_->lineCount();
    // A negative lastRow_ means no limit. Otherwise, for example, lastRow 5 on a 100-row text
    // gives 5 lines, indices 0 to 4.
    return lastRow_ < 0 ? rows : qMin(rows, lastRow_);
}

QString EditorSpellText::line(int index) const
{
    return editor_->line(index + 1);
}

int EditorSpellText::lineStart(int index) const
{
    return editor_->lineStart(index + 1);
}

int EditorSpellText::lineOf(int position) const
{
    // A position on editor row 1 maps to line index 0.
    return editor_->rowOfPosition(position) - 1;
}

// The word is selected and its row brought into view, away from the edges.
void EditorSpellText::showWord(int start, int length)
{
    editor_->ensureRowVisible(editor_->rowOfPosition(start));
    editor_->setSelection(start, length);
}

void EditorSpellText::replaceWord(int start, int length, const QString &text)
{
    editor_->replaceRange(start, length, text);
}
