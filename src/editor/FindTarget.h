#pragma once

#include <QString>

// The text that find and replace works on, in the editor's counting:
// character offsets as QString counts them, a line break as one. The editor
// control provides one (EditorFindTarget); tests provide a plain string.
class FindTarget {
public:
    virtual ~FindTarget() = default;

    virtual int length() const = 0;
    // The whole text, valid UTF-16; regular expressions and Replace all
    // read it.
    virtual QString text() const = 0;
    virtual int caretPosition() const = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual QString selectedText() const = 0;
    // Selects length characters from start, the caret at their end, and
    // brings them into view.
    virtual void setSelection(int start, int length) = 0;
    // Plain-text search as the editor does it: forward, the first match that
    // starts at from or later; backward, the last one that ends at from or
    // earlier. Whole words are delimited as EditorText::isWholeWord says.
    // Returns the match's offset, or -1.
    virtual int find(const QString &what, int from, bool caseSensitive, bool wholeWords, bool backward) const = 0;
    // Replaces the characters without scrolling; the caret keeps its place
    // in the text around the change.
    virtual void replaceRange(int start, int length, const QString &text) = 0;
    // The edits between begin and end are undone in one step.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;
};
