/*
 * Declares the FindTarget that a document window's editor control serves. Each override forwards
 * to the EditorAdapter the target holds.
 */
#pragma once

#include "editor/FindTarget.h"

class EditorAdapter;

// Find and replace on a document window's editor control.
class EditorFindTarget : public FindTarget {
public:
    // The editor is held as a plain pointer and never deleted here. Every method dereferences it
    // without a check, so it must be set and outlive the target.
    explicit EditorFindTarget(EditorAdapter *editor) : editor_(editor) { }

    int length() const override;
    QString text() const override;
    int caretPosition() const override;
    int selectionStart() const override;
    int selectionLength() const override;
    QString selectedText() const override;
    void setSelection(int start, int length) override;
    int find(const QString &what, int from, bool caseSensitive, bool wholeWords, bool backward) const override;
    void replaceRange(int start, int length, const QString &text) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;

private:
    EditorAdapter *editor_;
};
