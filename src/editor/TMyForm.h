#pragma once

#include <QMdiSubWindow>

class WorkplaceNode;

// Base of every document window: its file, its node in the workplace tree
// and its tab in the tab row of open documents.
class TMyForm : public QMdiSubWindow
{
    Q_OBJECT
    Q_PROPERTY(QString MyFilename READ MyFilename WRITE setMyFilename)
public:
    TMyForm(QWidget *owner, const QString &fileName, int tabIndex, WorkplaceNode *node);

    QString MyFilename() const { return myFilename_; }
    void setMyFilename(const QString &fileName) { myFilename_ = fileName; }

    // Index of this window's tab; -1 before the tab exists and after it left.
    int tabIndex;
    // The document's node in the workplace tree, or none.
    WorkplaceNode *node;

    virtual bool isTeX() const { return false; }
    virtual bool isModified() const = 0;

private:
    QString myFilename_;
};
