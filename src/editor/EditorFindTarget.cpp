/*
 * Adapts the find-and-replace interface to one EditorAdapter. Every call is passed straight to the
 * editor, so offsets, lengths and text follow the editor's counting: characters from 0, with a
 * line break as one. Only find does any translation: it packs its three flags into the editor's
 * SearchOptions.
 */
#include "editor/EditorFindTarget.h"

#include "editor/EditorAdapter.h"

int EditorFindTarget::length() const
{
    return editor_->length();
}

QString EditorFindTarget::text() const
{
    return editor_->text();
}

int EditorFindTarget::caretPosition() const
{
    return editor_->caretPosition();
}

int EditorFindTarget::selectionStart() const
{
    return editor_->selectionStart();
}

int EditorFindTarget::selectionLength() const
{
    return editor_->selectionLength();
}

QString EditorFindTarget::selectedText() const
{
    return editor_->selectedText();
}

void EditorFindTarget::setSelection(int start, int length)
{
    editor_->setSelection(start, length);
}

// The three booleans map one to one onto SearchOptions fields. The result is the editor's match
// offset, or -1 when nothing matches.
int EditorFindTarget::find(const QString &what, int from, bool caseSensitive, bool wholeWords, bool backward) const
{
    EditorAdapter::SearchOptions options;
    options.caseSensitive = caseSensitive;
    options.wholeWord = wholeWords;
    options.backward = backward;
    return editor_->find(what, from, options);
}

void EditorFindTarget::replaceRange(int start, int length, const QString &text)
{
    editor_->replaceRange(start, length, text);
}

// A caller that brackets several replaceRange calls with these two methods gets them back as one
// undo step of the editor.
void EditorFindTarget::beginUndoGroup()
{
    editor_->beginUndoGroup();
}

void EditorFindTarget::endUndoGroup()
{
    editor_->endUndoGroup();
}
