/*
 * Keeps one editor's spelling marks in step with its text. markRows parses a row range with
 * TMySpellParser, asks the checker about each word and passes the misspelt spans to the editor for
 * that range. Small edits are marked at once. remarkAll and large edits mark the visible rows and
 * queue the rest, which idleSlice works through on a zero-interval timer. queue, edited and
 * idleSlice share the pending range idleFirst_..idleLast_. edited, markRows and caretMoved share
 * the spared word (sparedRow_, sparedStart_, sparedEnd_).
 */
#include "editor/SpellMarker.h"

#include "editor/EditorAdapter.h"
#include "editor/EditorSpellText.h"
#include "editor/SpellChecker.h"

#include <QElapsedTimer>

namespace {

// Rows marked at once after an edit; a larger change (a paste, Replace
// all) goes to the idle pass apart from what is on screen.
constexpr int kEditRows = 200;
// One idle slice stops after this long, so keys and paints wait no more.
constexpr qint64 kSliceMs = 5;
// Rows given to one markRows call inside a slice. The clock is read only between these batches, so
// a slice can run past kSliceMs by one batch.
constexpr int kSliceRows = 16;

} // namespace

SpellMarker::SpellMarker(EditorAdapter *editor, SpellChecker *checker, std::function<SpellParserOptions()> options)
    : QObject(editor), editor_(editor), checker_(checker), options_(std::move(options))
{
    setObjectName(QStringLiteral("SpellMarker"));
    // With a zero interval the timer fires each time the event loop has no other events, so slices
    // run only between keys and paints.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &SpellMarker::idleSlice);
    visible_.setSingleShot(true);
    visible_.setInterval(0);
    connect(&visible_, &QTimer::timeout, this, &SpellMarker::markVisible);
    connect(editor_, &EditorAdapter::rowsEdited, this, &SpellMarker::edited);
    connect(editor_, &EditorAdapter::caretMoved, this, &SpellMarker::caretMoved);
    // While rows still wait for the idle pass, a scroll may bring unmarked rows into view, so
    // those are marked on the next loop turn. Once the pass is done there is nothing to add.
    connect(editor_, &EditorAdapter::scrolled, this, [this] {
        if (enabled_ && busy())
            visible_.start();
    });
}

void SpellMarker::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        remarkAll();
    } else {
        idle_.stop();
        visible_.stop();
        // Dropping the pending range and the spared word lets a later enable start afresh from
        // remarkAll.
        idleFirst_ = idleLast_ = -1;
        sparedRow_ = 0;
        editor_->clearSpellMarks();
    }
}

void SpellMarker::remarkAll()
{
    if (!enabled_)
        return;
    markVisible();
    // The whole text is queued, so the visible rows just marked are marked again when the idle
    // pass reaches them.
    queue(1, editor_->lineCount());
}

void SpellMarker::markRows(int firstRow, int lastRow, int spare)
{
    // Clamps to 1..lineCount, so markRows(0, 500) on a 120-row text marks rows 1 to 120.
    firstRow = qMax(1, firstRow);
    lastRow = qMin(lastRow, editor_->lineCount());
    if (firstRow > lastRow)
        return;
    // A pass over the row being typed in leaves its word alone too.
    if (spare < 0 && sparedRow_ >= firstRow && sparedRow_ <= lastRow)
        spare = editor_->caretPosition();
    EditorSpellText text(editor_, lastRow);
    TMySpellParser parser(text, options_());
    const int start = editor_->lineStart(firstRow);
    parser.setRange(start, editor_->lineStart(lastRow) + int(editor_->line(lastRow).size()));
    // Misspelt words as (document position, length) pairs.
    QList<std::pair<int, int>> spans;
    for (SpellWord word = parser.getWord(); !word.isEmpty(); word = parser.getWord()) {
        // A word that begins on an earlier row is that row's.
        if (word.start < start || word.skip || !SpellWords::hasLetter(word.text))
            continue;
        // Both ends are inclusive, so a caret just after the last letter still spares the word: a
        // word at 10 with length 4 is spared for carets 10 to 14. The span is kept so that
        // caretMoved can tell when the caret leaves.
        if (spare >= word.start && spare <= word.start + word.length()) {
            sparedStart_ = word.start;
            sparedEnd_ = word.start + word.length();
            continue;
        }
        if (!checker_->isCorrect(word.text))
            spans.append({ word.start, word.length() });
    }
    // Called even when spans is empty, so the editor is told about every row of the range.
    editor_->setSpellMarks(firstRow, lastRow, spans);
}

void SpellMarker::markVisible()
{
    if (enabled_)
        markRows(editor_->firstVisibleRow(), editor_->lastVisibleRow());
}

// Pending ranges merge into one: 10..20 and then 50..60 become 10..60, rows between included.
// rows_ records the count that edited measures shifts against.
void SpellMarker::queue(int firstRow, int lastRow)
{
    if (idleFirst_ < 0) {
        idleFirst_ = firstRow;
        idleLast_ = lastRow;
    } else {
        idleFirst_ = qMin(idleFirst_, firstRow);
        idleLast_ = qMax(idleLast_, lastRow);
    }
    rows_ = editor_->lineCount();
    idle_.start();
}

void SpellMarker::edited(int firstRow, int lastRow)
{
    if (!enabled_)
        return;
    // Rows added or removed above the idle pass's rows move them.
    const int delta = editor_->lineCount() - rows_;
    // Example: with 100..300 pending and 3 rows inserted at row 50, the range becomes 103..303. An
    // edit below idleFirst_ moves only the end.
    if (idleFirst_ >= 0 && delta != 0) {
        if (firstRow < idleFirst_)
            idleFirst_ = qMax(1, idleFirst_ + delta);
        if (firstRow < idleLast_)
            idleLast_ = qMax(idleFirst_, idleLast_ + delta);
        rows_ = editor_->lineCount();
    }
    // Each edit forgets the spared word; it comes back only if this edit is small and the caret is
    // in a word.
    sparedRow_ = 0;
    if (lastRow - firstRow < kEditRows) {
        const int caretRow = editor_->caretRow();
        const bool typing = caretRow >= firstRow && caretRow <= lastRow && editor_->selectionLength() == 0;
        // Set to -1 so that, after markRows, a value >= 0 shows that a word was actually spared.
        sparedStart_ = sparedEnd_ = -1;
        markRows(firstRow, lastRow, typing ? editor_->caretPosition() : -1);
        if (sparedStart_ >= 0)
            sparedRow_ = caretRow;
        return;
    }
    // Large edit: only the screen is marked now; the edited rows go to the idle pass.
    markVisible();
    queue(firstRow, lastRow);
}

// Leaving the word being typed marks it, if it is misspelt.
void SpellMarker::caretMoved()
{
    if (!enabled_ || sparedRow_ == 0)
        return;
    const int caret = editor_->caretPosition();
    // The caret is still inside the spared word, ends included, on the same row.
    if (caret >= sparedStart_ && caret <= sparedEnd_ && editor_->caretRow() == sparedRow_)
        return;
    // sparedRow_ is cleared before marking, so markRows does not spare the word again and marks it
    // if misspelt.
    const int row = sparedRow_;
    sparedRow_ = 0;
    markRows(row, row);
}

void SpellMarker::idleSlice()
{
    if (idleFirst_ < 0 || !enabled_) {
        idle_.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const int rows = editor_->lineCount();
    // Rows may have been removed since queuing, so the end is cut to the row count.
    idleLast_ = qMin(idleLast_, rows);
    // The clock starts near zero, so each slice marks at least one batch.
    while (idleFirst_ <= idleLast_ && clock.elapsed() < kSliceMs) {
        const int last = qMin(idleFirst_ + kSliceRows - 1, idleLast_);
        markRows(idleFirst_, last);
        idleFirst_ = last + 1;
    }
    // When the range is used up, busy() becomes false and the timer stops.
    if (idleFirst_ > idleLast_) {
        idleFirst_ = idleLast_ = -1;
        idle_.stop();
    }
}
