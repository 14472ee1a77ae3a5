#pragma once

#include "editor/SpellParser.h"

#include <QObject>
#include <QTimer>

#include <functional>

class EditorAdapter;
class SpellChecker;

// Live marking of one editor's misspelt words. The rows on screen are
// marked at once, the rest of the text in slices of a few milliseconds
// while the program is idle; an edit re-marks the rows it touched. Words
// come from the same TeX parser as the interactive check, so commands and
// comment lines are never marked.
class SpellMarker : public QObject {
    Q_OBJECT
public:
    SpellMarker(EditorAdapter *editor, SpellChecker *checker, std::function<SpellParserOptions()> options);

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // The checker's answers changed (a word added or ignored, another
    // language): every row is marked again, the visible ones first.
    void remarkAll();
    // Whether rows are still waiting for the idle pass.
    bool busy() const { return idleFirst_ >= 0; }

    // Marks the rows (from 1) at once.
    void markRows(int firstRow, int lastRow);

private:
    void markVisible();
    void queue(int firstRow, int lastRow);
    void idleSlice();
    void edited(int firstRow, int lastRow);

    EditorAdapter *editor_;
    SpellChecker *checker_;
    std::function<SpellParserOptions()> options_;
    bool enabled_ = false;
    // The rows the idle pass has still to do, from 1; none when first < 0.
    int idleFirst_ = -1;
    int idleLast_ = -1;
    int rows_ = 0; // the row count when the idle pass was last told
    QTimer idle_;
    QTimer visible_;
};
