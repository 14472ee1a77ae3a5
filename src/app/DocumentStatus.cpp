/*
 * Keeps three status-bar labels in step with one followed document. follow swaps the signal
 * connections to the new document and paints its current row, modified state and mode at once;
 * each later signal repaints its own label. followWindow covers windows without a Document by
 * following only the window's modified signal. The connections are kept in a list so the next
 * follow drops exactly those.
 */
#include "app/DocumentStatus.h"

#include "editor/Document.h"
#include "editor/TMyForm.h"

#include <QLabel>

DocumentStatus::DocumentStatus(QLabel *row, QLabel *modified, QLabel *insertMode, QObject *parent)
    : QObject(parent), row_(row), modified_(modified), insertMode_(insertMode)
{
    row_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DocumentStatus::follow(Document *document)
{
    // A document whose path is empty is treated as none, so the labels clear instead of showing
    // it.
    if (document && document->path().isEmpty())
        document = nullptr; // on its way out
    // Following the same document again keeps its connections, but following null twice still runs
    // the clearing below.
    if (document == document_ && document)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    document_ = document;
    if (!document) {
        row_->clear();
        modified_->clear();
        insertMode_->clear();
        return;
    }
    connections_ = {
        connect(document, &Document::rowChanged, this, &DocumentStatus::showRow),
        connect(document, &Document::modifiedChanged, this, &DocumentStatus::showModified),
        connect(document, &Document::insertModeChanged, this, &DocumentStatus::showInsertMode),
        connect(document, &Document::pathChanged, this,
            [this](const QString &path) {
                // An emptied path means the document is leaving, so the panels stop following it.
                if (path.isEmpty())
                    follow(nullptr);
            }),
    };
    showRow(document->row());
    showModified(document->isModified());
    showInsertMode(document->insertMode());
}

void DocumentStatus::followWindow(TMyForm *window)
{
    // Null windows, windows with a document and unnamed windows all go through follow; only a
    // named window without a document reaches the modified-only branch below.
    if (!window || window->document() || window->MyFilename().isEmpty()) {
        follow(window ? window->document() : nullptr);
        return;
    }
    follow(nullptr);
    connections_ = {
        connect(window, &TMyForm::modifiedChanged, this, &DocumentStatus::showModified),
    };
    showModified(window->isModified());
}

void DocumentStatus::showRow(int row)
{
    row_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // the search's percentage is right-aligned
    row_->setText(tr(" Row: %1").arg(row));
}

void DocumentStatus::showModified(bool modified)
{
    modified_->setText(modified ? tr("Modified") : QString());
}

void DocumentStatus::showInsertMode(bool insert)
{
    insertMode_->setText(insert ? tr("INS") : tr("OVR"));
}
