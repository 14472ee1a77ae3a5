#pragma once

#include "Workplace.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DocumentHost;
class DocumentManager;
class TMDIChild;
class TMyForm;

// Ties the document windows to their nodes in the workplace tree: answers
// the tree's questions about open documents, keeps every open document in
// the tree when its node goes, and builds each TeX window's outline below
// its node with the window's background scanner.
class WorkplaceLink : public QObject, public WorkplaceDocuments
{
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

    // WorkplaceDocuments
    bool findDocument(const QString &path, WorkplaceNode **node) const override;
    void attachDocument(const QString &path, WorkplaceNode *node) override;
    void closeDocument(const QString &path) override;
    bool shuttingDown() const override;

private:
    void nodeRemoved(WorkplaceNode *node);
    void scheduleRehome();
    void rehome();
    void selectAtCaret(TMDIChild *window);
    bool anyScanRunning() const;

    DocumentHost *host_;
    DocumentManager *documents_;
    Workplace *workplace_ = nullptr;
    // Open documents whose node went while they stayed open.
    QList<QPointer<TMyForm>> orphans_;
    bool rehomeQueued_ = false;
};
