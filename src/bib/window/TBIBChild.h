#pragma once

#include "bib/BibFile.h"
#include "editor/TMyForm.h"

#include <QList>
#include <QPair>

#include <array>

class BibWindows;
class QStackedWidget;
class TBibPanel;

// The BIB editor window: a BibTeX database whose entries hang in the
// workplace tree below sixteen type nodes under the window's file node,
// and a form that shows one entry at a time. What the forms cannot hold
// (entries of other types, comments, text between entries) is kept and
// written back after the entries.
class TBIBChild : public TMyForm {
    Q_OBJECT
public:
    // Reads the database at path unless the name is an untitled one.
    TBIBChild(QWidget *owner, const QString &path, WorkplaceNode *node, BibWindows *windows);
    ~TBIBChild() override;

    QString MyFilename() const override { return path_; }
    void setMyFilename(const QString &fileName) override;
    bool isModified() const override { return modified_; }
    void SetBibModified(bool modified);
    SaveOutcome saveTo(const QString &path) override;
    QString saveAsExtension() const override;
    void setNode(WorkplaceNode *node) override;

    // Reads the file's entries into the type nodes, beside those there
    // already (opening and importing); false when it could not be read,
    // which was reported.
    bool ReadBibFile(const QString &path);
    // The database could not be read: saving it over its own file would
    // replace the user's entries with nothing.
    bool readFailed() const { return readFailed_; }

    // The type nodes, in the order of BibTypes(); none after their removal.
    WorkplaceNode *typeNode(int type) const { return types_[size_t(type)]; }
    // The type an entry or type node of this window stands for, or -1.
    int typeOf(const WorkplaceNode *node) const;

    // Shows the type's panel filled from the entry.
    void ShowEntry(WorkplaceNode *entry);
    // Copies the type panel's boxes back into the entry.
    void StoreEntry(WorkplaceNode *entry);
    // The entry whose fields the form shows, or none.
    WorkplaceNode *shownEntry() const { return shown_; }
    // Stores the shown entry and gives its node its caption anew.
    void storeShownEntry();
    // The entry's record as it would be stored now.
    TBibEntryRecord currentRecord(const WorkplaceNode *entry) const;
    // The captions of the entries as edited, without string macros, the
    // preamble and "?????": what "\cite" may name.
    QStringList citationKeys() const override;
    void showWarning();
    TBibPanel *panel(int index) const { return panels_[size_t(index)]; }
    TBibPanel *currentPanel() const;

    // Appends an entry node below the type's node.
    WorkplaceNode *AddEntryNode(int type, const TBibEntryRecord &record, const QString &caption);
    // The number of the next new entry's caption ("NONAME" + number).
    int takeNameNumber() { return nameCounter_++; }

    // The kept parts, as the warning panel lists them.
    const QList<TBibPiece> &keptPieces() const { return pieces_; }
    TBibEncoding encoding() const { return encoding_; }
    // The whole database as a save writes it: in the encoding it was read
    // in (Latin-1 while every character fits, else UTF-8). Encoded entry by
    // entry, so a large database is never held as one text as well.
    QByteArray databaseBytes() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void attachTypeNodes(WorkplaceNode *fileNode);
    void nodeAboutToBeRemoved(WorkplaceNode *node);
    void showKeptParts();
    bool bracesChecked();

    BibWindows *windows_;
    QString path_;
    bool modified_ = false;
    bool closing_ = false;
    bool readFailed_ = false;
    std::array<WorkplaceNode *, 16> types_ {};
    // Entries whose type node went while the window stayed (its file node
    // was removed from the tree): they come back below the next node.
    std::array<QList<QPair<QString, TBibEntryRecord>>, 16> held_;
    QStackedWidget *stack_;
    std::array<TBibPanel *, 17> panels_ {};
    WorkplaceNode *shown_ = nullptr;
    int nameCounter_ = 1;
    QList<TBibPiece> pieces_;
    TBibEncoding encoding_ = TBibEncoding::Utf8;
};
