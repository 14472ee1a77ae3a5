/*
 * Builds a text document window whose content is an editor widget and whose Document is tied to
 * the file name, and lets the closeRequested receiver veto a close.
 */
#include "editor/TMDIChild.h"

#include "editor/Document.h"
#include "editor/EditorAdapter.h"

#include <QCloseEvent>

TMDIChild::TMDIChild(QWidget *owner, const QString &fileName, WorkplaceNode *workplaceNode)
    : TMyForm(owner, workplaceNode), MainEdit(new EditorAdapter(this))
{
    setObjectName(QStringLiteral("MDIChild"));
    MainEdit->setObjectName(QStringLiteral("MainEdit"));
    setWidget(MainEdit);
    auto *document = new Document(fileName, MainEdit, this);
    setDocument(document);
    setWindowTitle(fileName);
    // The caption names the file; a closing window's goes with its name.
    connect(document, &Document::pathChanged, this, &QWidget::setWindowTitle);
}

void TMDIChild::closeEvent(QCloseEvent *event)
{
    // Accepted first, so a receiver that does nothing lets the window close; only an ignore() from
    // the receiver keeps it open.
    event->accept();
    Q_EMIT closeRequested(this, event);
    if (event->isAccepted())
        TMyForm::closeEvent(event);
}
