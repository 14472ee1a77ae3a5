#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QString>

#include "editor/TextLooks.h"

#include <utility>

class QsciScintilla;

// The editor control of a document window. It wraps QScintilla and is the
// only code that talks to it; everything else sees the text in the
// program's counting: character offsets from 0 in which a line break counts
// as one character (characters as QString counts them, so a character
// outside the BMP takes two), and rows from 1 as the user sees them. A "row"
// here is a source line; a "visual row" is a screen row under word wrap.
class EditorAdapter : public QFrame {
    Q_OBJECT
public:
    explicit EditorAdapter(QWidget *parent = nullptr);
    ~EditorAdapter() override;

    // --- Text. The editor holds LF line ends; files keep theirs (TextFile).
    // Replaces the whole text without an undo step and leaves it unmodified.
    void loadText(const QByteArray &utf8WithLf);
    void setText(const QString &text);
    QString text() const;
    // The text as UTF-8 with LF line ends, without a copy where possible.
    QByteArray utf8Text() const;
    // The editor's own buffer: no copy, valid until the text next changes.
    QByteArrayView utf8View() const;
    int length() const; // characters
    int lineCount() const; // rows
    QString line(int row) const; // without its line break
    int lineStart(int row) const; // offset of the row's first character
    int rowOf(int position) const; // the row holding the offset

    // --- Caret and selection.
    int caretPosition() const;
    void setCaretPosition(int position);
    int caretRow() const;
    int caretColumn() const; // characters from the row's start
    // Moves the caret to the row, keeping its column as far as the row is
    // long, and scrolls the row into view.
    void setCaretRow(int row);
    // The first visual row at which a source row begins (from 1). Word wrap
    // is laid out in idle time from the visible part on; rows not yet laid
    // out count one visual row each until then.
    int visualRowOfRow(int row) const;
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;
    void setSelection(int start, int length);
    void replaceSelection(const QString &text);
    // Replaces length characters at start without scrolling; the caret and
    // the selection keep their place in the text around the change.
    void replaceRange(int start, int length, const QString &text);
    void selectAll();

    // --- Caret moves as the editor's keys make them. With extend the
    // selection grows or shrinks from its anchor; without, it collapses.
    enum class Move {
        CharLeft,
        CharRight,
        LineHome,
        LineEnd,
        LineUp,
        LineDown,
        PageUp,
        PageDown,
        WordLeft,
        WordRight,
        DocumentStart,
        DocumentEnd
    };
    void moveCaret(Move move, bool extend);
    // Delete and Backspace: the selection, or one character after or
    // before the caret.
    void deleteForward();
    void deleteBackward();
    // Tab and Shift+Tab on a selection: every row it touches moves one
    // indentation step right or left (the caret's row without one).
    void indentSelectedRows();
    void unindentSelectedRows();
    // Removes the caret's row with its line break.
    void deleteCaretRow();

    // --- Modes.
    bool insertMode() const;
    void setInsertMode(bool insert);
    bool wordWrap() const;
    void setWordWrap(bool on);

    // --- Undo, modified flag, clipboard.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // Edits between begin and end form one undo step (see UndoGroup).
    void beginUndoGroup();
    void endUndoGroup();
    bool isModified() const;
    void setModified(bool modified);
    void cut();
    void copy();
    void paste();
    bool canPaste() const;

    // --- Bookmarks 0 to 9, each on one row.
    void setBookmark(int number); // at the caret row
    bool gotoBookmark(int number); // false when the bookmark is not set
    int bookmarkRow(int number) const; // -1 when not set

    // --- Plain-text search. Returns the offset of the match or -1; whole
    // words are delimited by the editor's word characters.
    struct SearchOptions {
        bool caseSensitive = false;
        bool wholeWord = false;
        bool backward = false;
    };
    int find(const QString &what, int from, SearchOptions options) const;

    // --- The TeX command token at a position: "\" and the letters of the
    // command, or the word there; empty when there is neither.
    QString tokenAt(int position) const;

    // --- Highlighting by the TeX or the VBScript rules. Best set before the
    // text is loaded: a change restyles the whole text at once.
    enum class Highlighting {
        None,
        TeX,
        VBScript
    };
    void setHighlighting(Highlighting kind);
    Highlighting highlighting() const;
    // The looks of the TeX styles (in TeXHighlightRules' order), shown at
    // once while TeX highlighting is on and kept for when it comes on.
    void setTeXLooks(const TextLooks &looks);
    // The style of the highlighting run at a position (0 without
    // highlighting); the text up to it is styled first if need be.
    int styleAt(int position) const;
    // A style's look as the control draws it (the background is the
    // paper's where the style has none of its own).
    TextLook styleLook(int style) const;

    // --- A foreground/background pair for whole rows (error highlight).
    void setRowColours(int row, const QColor &foreground, const QColor &background);
    void clearRowColours();

    void ensureRowVisible(int row);
    // The row that holds a position.
    int rowOfPosition(int position) const;
    // The first and the last source row on screen.
    int firstVisibleRow() const;
    int lastVisibleRow() const;

    // --- Marks of misspelt words: an underline in one colour, kept by the
    // control as the text around them changes.
    void setSpellMarkColour(const QColor &colour);
    // Replaces the marks of the rows first..last by the spans, each a
    // (start, length) pair of character offsets.
    void setSpellMarks(int firstRow, int lastRow, const QList<std::pair<int, int>> &spans);
    void clearSpellMarks();
    // Every marked span, in text order.
    QList<std::pair<int, int>> spellMarks() const;

    // --- Typing aids.
    // The control that takes the keys: the typing aids filter its events.
    QWidget *textArea() const;
    // The caret's top left corner on the screen.
    QPoint caretScreenPosition() const;
    // The "{" that a "}" at the position answers, or -1 (TypingRules).
    int matchingOpenBrace(int closing) const;
    // Marks length characters at the position for a while without selecting
    // them, so typing goes on; a new mark replaces the old one.
    void flashRange(int position, int length, int milliseconds);
    // The position of the mark shown now, or -1.
    int flashedPosition() const;
    // Replaces the selection by the text and puts the caret at the index
    // caret of the text.
    void insertText(const QString &text, qsizetype caret);

Q_SIGNALS:
    // The caret or the selection moved, the text did not change.
    void caretMoved();
    // The text changed (the caret may have moved too).
    void textChanged();
    // Comes just before textChanged: the rows first..last, counted in the
    // text as it is now, hold every change since the last report.
    void rowsEdited(int firstRow, int lastRow);
    // Other rows came into view.
    void scrolled();
    void modificationChanged(bool modified);
    void insertModeChanged(bool insert);
    void mouseReleased();

private:
    QsciScintilla *sci_;
    struct Private;
    Private *d_;
};

// Groups the edits made during its lifetime into one undo step.
class UndoGroup {
public:
    explicit UndoGroup(EditorAdapter *editor) : editor_(editor) { editor_->beginUndoGroup(); }
    ~UndoGroup() { editor_->endUndoGroup(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    EditorAdapter *editor_;
};
