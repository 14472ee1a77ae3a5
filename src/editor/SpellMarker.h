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
// comment lines are never marked. The word being typed (the one the caret
// touches after an edit) is left alone until the caret leaves it, so a word
// is not underlined half-written.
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

    // Marks the rows (from 1) at once, leaving out a word that touches the
    // position spare (none when negative).
    void markRows(int firstRow, int lastRow, int spare = -1);

private:
    void markVisible();
    void queue(int firstRow, int lastRow);
    void idleSlice();
    void edited(int firstRow, int lastRow);
    void caretMoved();

    EditorAdapter *editor_;
    SpellChecker *checker_;
    std::function<SpellParserOptions()> options_;
    bool enabled_ = false;
    // The rows the idle pass has still to do, from 1; none when first < 0.
    int idleFirst_ = -1;
    int idleLast_ = -1;
    int rows_ = 0; // the row count when the idle pass was last told
    // The word left unmarked while it is typed: its row (from 1; none when
    // 0) and its span as it was last seen.
    int sparedRow_ = 0;
    int sparedStart_ = 0;
    int sparedEnd_ = 0;
    QTimer idle_;
    QTimer visible_;
};
