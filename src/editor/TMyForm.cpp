/*
 * Passes the file name and modified state on to the held Document, and falls back to defaults when
 * there is none.
 */
#include "editor/TMyForm.h"

#include "editor/Document.h"

TMyForm::TMyForm(QWidget *owner, WorkplaceNode *node) : QMdiSubWindow(owner), node_(node)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TMyForm::MyFilename() const
{
    return document_ ? document_->path() : QString();
}

void TMyForm::setMyFilename(const QString &fileName)
{
    if (document_)
        document_->setPath(fileName);
}

bool TMyForm::isModified() const
{
    return document_ && document_->isModified();
}

SaveOutcome TMyForm::saveTo(const QString &)
{
    // The base cannot save; windows without a Document override this.
    return SaveOutcome::Failed;
}

QString TMyForm::saveAsExtension() const
{
    return QStringLiteral(".tex");
}
