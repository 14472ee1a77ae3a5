#pragma once

#include <QMdiSubWindow>
#include <QStringList>

class Document;
class WorkplaceNode;

// Base of every document window: its document, its node in the workplace
// tree and its tab in the tab row of open documents.
class TMyForm : public QMdiSubWindow {
    Q_OBJECT
    Q_PROPERTY(QString MyFilename READ MyFilename WRITE setMyFilename)
public:
    TMyForm(QWidget *owner, WorkplaceNode *node);

    Document *document() const { return document_; }
    // The document's path; empty once the window is closing.
    QString MyFilename() const;
    void setMyFilename(const QString &fileName);

    // Index of this window's tab; -1 before the tab exists and after it left.
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }
    // The document's node in the workplace tree, or none.
    WorkplaceNode *node() const { return node_; }
    void setNode(WorkplaceNode *node) { node_ = node; }

    virtual bool isTeX() const { return false; }
    // The citation keys this window offers to "\cite": a BibTeX window's
    // entry keys; a text window has none.
    virtual QStringList citationKeys() const { return {}; }
    bool isModified() const;

protected:
    // The window's document, set once by the window that holds it.
    void setDocument(Document *document) { document_ = document; }

private:
    Document *document_ = nullptr;
    int tabIndex_ = -1;
    WorkplaceNode *node_;
};
