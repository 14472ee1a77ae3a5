#pragma once

#include "bib/BibRecord.h"

#include <QList>
#include <QScrollArea>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The form of one entry type: a bold title, a line that says what the type
// is for, one labelled edit box per slot of the type's template (the
// labels of the fields BibTeX requires in red, "or" between Author and
// Editor where either will do) and the "Additional Fields" box for the
// lines the template has no slot for. The warning panel has none of them
// and lists the parts of the database the forms cannot edit.
class TBibPanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int WarningPanel = BibTypeCount;

    // type: an index into BibTypes(), or WarningPanel.
    explicit TBibPanel(int type, QWidget *parent = nullptr);

    int type() const { return type_; }
    // ShowEntry's half: the record's values into the boxes.
    void showRecord(const TBibEntryRecord &record);
    // StoreEntry's half: the boxes' texts into the record's values (their
    // delimiters stay), the box of additional fields into ExtraFields.
    void storeRecord(TBibEntryRecord &record) const;

    // The edit box of a slot (for a string, slot 0 is its value; its name
    // is nameEdit()).
    QLineEdit *slotEdit(int slot) const { return edits_.value(slot); }
    QLineEdit *nameEdit() const { return nameEdit_; }
    QPlainTextEdit *additionalFields() const { return extra_; }
    // The warning panel's list of what the forms cannot edit.
    void setKeptParts(const QStringList &parts);
    QListWidget *keptList() const { return kept_; }

    // The part of an edit box's name that names the type ("Article") and
    // the one that names the field ("CiteKey").
    static QString typePart(int type);
    static QString fieldPart(int type, const QString &field);

Q_SIGNALS:
    // The user changed a box.
    void edited();

private:
    void build();
    QLabel *fieldLabel(const QString &text, bool required);

    int type_;
    QList<QLineEdit *> edits_;
    QLineEdit *nameEdit_ = nullptr;
    QPlainTextEdit *extra_ = nullptr;
    QListWidget *kept_ = nullptr;
    bool showing_ = false;
};
