#pragma once

#include "editor/SpellCheckRun.h"
#include "editor/SpellParser.h"

class EditorAdapter;

// An editor's text as the spelling parser reads it, and the place where an
// interactive check shows and replaces words. lastRow (from 1) ends the
// lines the parser sees, so marking a few rows never reads past them.
class EditorSpellText : public SpellText, public SpellTarget {
public:
    explicit EditorSpellText(EditorAdapter *editor, int lastRow = -1);

    int lineCount() const override;
    QString line(int index) const override;
    int lineStart(int index) const override;
    int lineOf(int position) const override;

    void showWord(int start, int length) override;
    void replaceWord(int start, int length, const QString &text) override;

private:
    EditorAdapter *editor_;
    int lastRow_;
};
