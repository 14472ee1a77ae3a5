#pragma once

#include "base/CloseOutcome.h"

#include <QMdiSubWindow>
#include <QStringList>

class Document;
class QCloseEvent;
class WorkplaceNode;

// Base of every document window: its document, its node in the workplace
// tree and its tab in the tab row of open documents. Text windows hold a
// Document; other windows (the BIB window) keep their name and modified
// state themselves and save through saveTo.
class TMyForm : public QMdiSubWindow {
    Q_OBJECT
    Q_PROPERTY(QString MyFilename READ MyFilename WRITE setMyFilename)
public:
    TMyForm(QWidget *owner, WorkplaceNode *node);

    Document *document() const { return document_; }
    // The document's path; empty once the window is closing.
    virtual QString MyFilename() const;
    virtual void setMyFilename(const QString &fileName);

    // Index of this window's tab; -1 before the tab exists and after it left.
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }
    // The document's node in the workplace tree, or none.
    WorkplaceNode *node() const { return node_; }
    // A window with nodes of its own below its node (the BIB window) takes
    // them along.
    virtual void setNode(WorkplaceNode *node) { node_ = node; }

    virtual bool isTeX() const { return false; }
    virtual bool isModified() const;

    // Windows without a Document: writes the window's content to path (its
    // own, or a new name it takes once written, with its node), asking
    // what it must first. Reports its own failures.
    virtual SaveOutcome saveTo(const QString &path);
    // The extension Save As gives a name without one.
    virtual QString saveAsExtension() const;
    // The citation keys this window offers to "\cite": a BibTeX window's
    // entry keys; a text window has none.
    virtual QStringList citationKeys() const { return {}; }

Q_SIGNALS:
    // Windows without a Document report their modified state here.
    void modifiedChanged(bool modified);
    // The close of a window without a Document was asked for; the receiver
    // decides by accepting or ignoring the event.
    void formCloseRequested(TMyForm *window, QCloseEvent *event);

protected:
    // The window's document, set once by the window that holds it.
    void setDocument(Document *document) { document_ = document; }

private:
    Document *document_ = nullptr;
    int tabIndex_ = -1;
    WorkplaceNode *node_;
};
