#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DocumentHost;
class DocumentManager;
class TBIBChild;
class Workplace;
class WorkplaceNode;

// The main window's side of the BIB windows: makes them, answers
// double-clicks on their type and entry nodes, the New and Delete BIB Item
// commands, an entry dropped on another type, the import of a database,
// and the citation keys of all open databases.
class BibWindows : public QObject {
    Q_OBJECT
public:
    BibWindows(DocumentHost *host, DocumentManager *documents, Workplace *workplace, QObject *parent = nullptr);

    DocumentHost *host() const { return host_; }
    DocumentManager *documents() const { return documents_; }
    Workplace *workplace() const { return workplace_; }

    // The progress of a read in status panel 0 ("42%  "), empty to clear.
    void setProgressDisplay(std::function<void(const QString &text)> show) { progress_ = std::move(show); }
    void showProgress(const QString &text) const;
    // Asked per field a dropped entry's new type has no slot for: the
    // chosen field's name, or empty to drop it (the "Field conversion"
    // dialog unless a test answers).
    std::function<QString(const QString &field, const QStringList &targetFields)> fieldChoice;
    // The open dialog of "Import BIB file"; empty when cancelled.
    std::function<QString(const QString &dir)> importFileName;

    // A BIB window on path (untitled names start empty) below node.
    TBIBChild *create(const QString &path, WorkplaceNode *node);
    // The open BIB windows in the main window's order of document windows.
    QList<TBIBChild *> windows() const;
    // The window whose file node holds node (a type or entry node).
    TBIBChild *windowOf(const WorkplaceNode *node) const;

    // A double-click on a type node shows the window's warning panel, one
    // on an entry shows the entry (after the entries shown before are
    // stored). Nothing happens while a window is being made.
    void nodeDoubleClicked(WorkplaceNode *node);
    void NewBibItem(WorkplaceNode *typeNode);
    // After "Delete the current item?"; then the node selected in its place
    // is taken as double-clicked.
    void DeleteBibItem(WorkplaceNode *entry, const std::function<WorkplaceNode *()> &selectedAfter);
    // A converted copy of dragged below target, another type node.
    void dropEntry(WorkplaceNode *dragged, WorkplaceNode *target);
    // "&Import BIB file...": a database's entries added to the active BIB
    // window.
    void ImportBibFile();

    // The cite keys of the entries of every open BIB window as they are
    // now (an entry being edited with what its boxes hold): window by
    // window, each in tree order. String macros, the preamble and entries
    // without key or title ("?????") are left out.
    QStringList CitationKeys() const;

private:
    DocumentHost *host_;
    DocumentManager *documents_;
    Workplace *workplace_;
    std::function<void(const QString &)> progress_;
    bool creating_ = false;
};
