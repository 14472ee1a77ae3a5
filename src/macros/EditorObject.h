#pragma once

#include "macros/ScriptLists.h"

#include <QObject>
#include <QPointer>

class EditorAdapter;

namespace Macros {

// Line edits in the script API's counting (rows from 1), shared by the
// API functions and the editor's Lines. Callers check the rows.
namespace EditorRows {
void setLine(EditorAdapter &editor, int row, const QString &text);
// Inserts text as a new line before row (row = lineCount + 1: at the end).
void insertLine(EditorAdapter &editor, int row, const QString &text);
void deleteLine(EditorAdapter &editor, int row);
} // namespace EditorRows

// The editor's lines as a string list (index 0 is row 1).
class EditorLines final : public ScriptStrings {
    Q_OBJECT
public:
    explicit EditorLines(EditorAdapter *editor, QObject *parent);
    int count() const override;
    QString string(int index) const override;
    void setString(int index, const QString &text) override;
    void insert(int index, const QString &text) override;
    void remove(int index) override;
    void clear() override;
    QString text() const override;
    void setText(const QString &text) override;

private:
    EditorAdapter *editor_;
};

// What a macro sees of a TeX document's editor (the main window's
// oEditWindow), with the names the editor control's properties have in
// macros written for it. A child of the editor: it goes with it.
class EditorObject final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *Lines READ lines)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QString SelText READ selText WRITE setSelText)
    Q_PROPERTY(int SelStart READ selStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ selLength WRITE setSelLength)
    Q_PROPERTY(int CaretRow READ caretRow WRITE setCaretRow)
    Q_PROPERTY(int LineCount READ lineCount)
    Q_PROPERTY(bool Modified READ modified WRITE setModified)
    Q_PROPERTY(bool InsertMode READ insertMode WRITE setInsertMode)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
public:
    // The editor's object, made on first use.
    static EditorObject *of(EditorAdapter *editor);

    QObject *lines() const { return lines_; }
    QString text() const;
    void setText(const QString &text);
    QString selText() const;
    void setSelText(const QString &text);
    int selStart() const;
    // Both clamp to the text.
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    int caretRow() const;
    void setCaretRow(int row);
    int lineCount() const;
    bool modified() const;
    void setModified(bool modified);
    bool insertMode() const;
    void setInsertMode(bool insert);
    bool wordWrap() const;
    void setWordWrap(bool on);

private:
    explicit EditorObject(EditorAdapter *editor);
    EditorAdapter *editor_;
    EditorLines *lines_;
};

} // namespace Macros
