#pragma once

#include "workplace/Workplace.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class DocumentHost;
class DocumentManager;
class TMDIChild;
class TMyForm;

// Ties the document windows to their nodes in the workplace tree: answers
// the tree's questions about open documents, keeps every open document in
// the tree when its node goes, and builds each TeX window's outline below
// its node with the window's background scanner.
class WorkplaceLink : public QObject, public WorkplaceDocuments {
    Q_OBJECT
public:
    WorkplaceLink(DocumentHost *host, DocumentManager *documents);

    // Called once the workplace exists.
    void setWorkplace(Workplace *workplace);

    // A new TeX window gets its scanner.
    void attachWindow(TMDIChild *window);
    // Clears the outline below the window's node and scans the text again,
    // unless a scan of the window runs.
    void RebuildStructure(TMDIChild *window);
    // Selects the outline node at the caret of the active window while no
    // scan of it runs.
    void caretMoved(TMDIChild *window);
    // The window is closing: its scan stops.
    void windowClosing(TMDIChild *window);
    // Puts the caret on the section's start and selects that section, which
    // the caret rule alone would not (the caret is not after its start).
    void jumpToSection(TMDIChild *window, WorkplaceNode *section);

    // Whether a document opened now should wait for the outlines still
    // being read before it takes a place in the tree: one of them may hold
    // its node as an included file.
    bool placeLater(const QString &path) const;
    // The window (opened without a node) takes the included file's node
    // when an outline brings it, else its own project once every outline
    // is read.
    void placeWhenOutlinesRead(TMyForm *window);

    // WorkplaceDocuments
    bool findDocument(const QString &path, WorkplaceNode **node) const override;
    void attachDocument(const QString &path, WorkplaceNode *node) override;
    CloseOutcome closeDocument(const QString &path) override;
    bool shuttingDown() const override;

Q_SIGNALS:
    // A waiting document got its node: its main file may differ now.
    void documentPlaced();

private:
    void nodeRemoved(WorkplaceNode *node);
    void scheduleRehome();
    void rehome();
    void selectAtCaret(TMDIChild *window);
    // A scan was started and its outline has not all come in yet.
    bool outlinesPending() const;
    bool hasOutline(TMDIChild *window) const;

    DocumentHost *host_;
    DocumentManager *documents_;
    Workplace *workplace_ = nullptr;
    // Open documents without a node: theirs went while they stayed open, or
    // they wait for the outlines being read.
    QList<QPointer<TMyForm>> orphans_;
    bool rehomeQueued_ = false;
    // Windows whose outline is being read, from StartScan to OnDone (the
    // scanner's own flag drops before the last entries are handed on).
    QSet<TMDIChild *> reading_;
    // The section a double-click jumped to, selected while the caret stays
    // at its start.
    struct Jump {
        TMDIChild *window = nullptr;
        WorkplaceNode *node = nullptr;
        int caret = -1;
    } jump_;
};
