/*
 * Connects the workplace tree to the open BIB windows. windows() picks the BIB windows out of the
 * document manager's documents, and windowOf finds the first one whose typeOf accepts a node.
 * Double-clicks, new, delete, drop and import become calls on that window. The dialogs are reached
 * through the fieldChoice and importFileName members, which the constructor sets to real dialogs
 * and which callers can replace. Actions that select a new node pass it to nodeDoubleClicked, so
 * entries already shown are stored before the new one is shown.
 */
#include "bib/window/BibWindows.h"

#include "bib/BibConvert.h"
#include "bib/window/BibPanel.h"
#include "bib/window/TBIBChild.h"
#include "bib/window/TNoField.h"
#include "editor/Document.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentManager.h"
#include "workplace/Workplace.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>

BibWindows::BibWindows(DocumentHost *host, DocumentManager *documents, Workplace *workplace, QObject *parent)
    : QObject(parent), host_(host), documents_(documents), workplace_(workplace)
{
    // The default opens TNoField over the active window for each field that has no slot.
    fieldChoice = [](const QString &field, const QStringList &targetFields) {
        TNoField dialog(QApplication::activeWindow());
        return dialog.ask(field, targetFields);
    };
    importFileName = [](const QString &dir) {
        QFileDialog dialog(QApplication::activeWindow(), tr("Import BIB file"), dir,
            tr("BibTeX files (*.bib *.BIB);;All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // ExistingFile allows only one existing file; only the first selected path is returned,
        // and an empty one on cancel.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

void BibWindows::showProgress(const QString &text) const
{
    if (progress_)
        progress_(text);
}

TBIBChild *BibWindows::create(const QString &path, WorkplaceNode *node)
{
    // Double-clicks in the tree wait until the window is made.
    creating_ = true;
    auto *window = new TBIBChild(host_->documentArea(), path, node, this);
    creating_ = false;
    return window;
}

QList<TBIBChild *> BibWindows::windows() const
{
    QList<TBIBChild *> list;
    // Follows the manager's order; qobject_cast skips every document that is not a BIB window.
    const QList<TMyForm *> all = documents_->documents();
    for (TMyForm *window : all)
        if (auto *bib = qobject_cast<TBIBChild *>(window))
            list.append(bib);
    return list;
}

TBIBChild *BibWindows::windowOf(const WorkplaceNode *node) const
{
    // The first window whose typeOf(node) is non-negative wins; null when no window claims the
    // node.
    const QList<TBIBChild *> all = windows();
    for (TBIBChild *window : all)
        if (window->typeOf(node) >= 0)
            return window;
    return nullptr;
}

void BibWindows::nodeDoubleClicked(WorkplaceNode *node)
{
    if (creating_ || !node)
        return;
    TBIBChild *window = windowOf(node);
    if (!window)
        return;
    documents_->activateDocument(window);
    if (node->data.Kind == nkBibType) {
        window->showWarning();
        return;
    }
    if (node->data.Kind != nkBibEntry)
        return;
    // What the forms show goes back into the entries it came from, whatever
    // is selected now.
    const QList<TBIBChild *> all = windows();
    // Every open window stores its shown entry, not only the target window, before another entry
    // fills the forms.
    for (TBIBChild *open : all)
        open->storeShownEntry();
    window->ShowEntry(node);
}

void BibWindows::NewBibItem(WorkplaceNode *typeNode)
{
    TBIBChild *window = typeNode && typeNode->data.Kind == nkBibType ? windowOf(typeNode) : nullptr;
    if (!window)
        return;
    const int type = window->typeOf(typeNode);
    window->SetBibModified(true);
    // The new record's type is the type node's caption in upper case, e.g. "Article" gives
    // "ARTICLE"; its name is the untitled name plus the window's next number.
    const TBibEntryRecord record = NewEntryRecord(typeNode->caption.toUpper());
    WorkplaceNode *entry
        = window->AddEntryNode(type, record, Document::untitledName + QString::number(window->takeNameNumber()));
    // Expanding, selecting and showing go through nodeDoubleClicked, so the new entry opens like a
    // double-clicked one.
    if (entry && workplace_) {
        workplace_->model()->setExpanded(typeNode, true);
        workplace_->select(entry);
        nodeDoubleClicked(entry);
    }
}

void BibWindows::DeleteBibItem(WorkplaceNode *entry, const std::function<WorkplaceNode *()> &selectedAfter)
{
    TBIBChild *window = entry && entry->data.Kind == nkBibEntry ? windowOf(entry) : nullptr;
    if (!window || !workplace_)
        return;
    if (documents_->dialogs().question(tr("Delete the current item?"), false) != DocumentManager::Dialogs::Yes)
        return;
    // selectedAfter is called only after the deletion, so it sees the tree without the entry.
    workplace_->DeleteNodeTree(entry, false);
    window->SetBibModified(true);
    if (WorkplaceNode *next = selectedAfter ? selectedAfter() : nullptr)
        nodeDoubleClicked(next);
}

void BibWindows::dropEntry(WorkplaceNode *dragged, WorkplaceNode *target)
{
    TBIBChild *from = dragged && dragged->data.Kind == nkBibEntry ? windowOf(dragged) : nullptr;
    TBIBChild *to = target && target->data.Kind == nkBibType ? windowOf(target) : nullptr;
    if (!from || !to)
        return;
    documents_->activateDocument(to);
    to->SetBibModified(true);
    // Converted to the target's type by its upper-cased caption; fieldChoice is asked for each
    // field the new type has no slot for. The copy keeps the dragged entry's caption, and the name
    // number taken next is discarded.
    const TBibEntryRecord converted
        = ConvertEntry(from->currentRecord(dragged), target->caption.toUpper(), fieldChoice);
    to->AddEntryNode(to->typeOf(target), converted, dragged->caption);
    to->takeNameNumber();
    if (workplace_)
        workplace_->model()->setExpanded(target, true);
}

void BibWindows::ImportBibFile()
{
    auto *window = qobject_cast<TBIBChild *>(documents_->activeDocument());
    if (!window)
        return;
    const QString name = importFileName ? importFileName(host_->lastDir()) : QString();
    if (name.isEmpty())
        return;
    // The extension that upperExtensionOf returns must equal ".BIB"; any other name is rejected
    // before the last directory changes.
    if (Document::upperExtensionOf(name) != QLatin1String(".BIB")) {
        documents_->dialogs().error(tr("That's not a BIB file!"));
        return;
    }
    // The directory is remembered before reading, so a failed read still changes it.
    host_->setLastDir(QFileInfo(name).absolutePath());
    // The window is marked modified only when ReadBibFile returns true.
    if (window->ReadBibFile(name))
        window->SetBibModified(true);
}

QStringList BibWindows::CitationKeys() const
{
    QStringList keys;
    const QList<TBIBChild *> all = windows();
    for (TBIBChild *window : all)
        keys += window->citationKeys();
    return keys;
}
