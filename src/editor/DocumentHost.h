#pragma once

#include <QIcon>
#include <QString>

class QMdiArea;
class QMenu;
class QTabBar;
class WorkplaceNode;
class TMyForm;
class Workplace;
struct Options;

// What the document windows need from the main window. The main window
// implements it; the workplace tree and the BIB window fill in their
// operations when they exist (until then a project or .bib file opens as
// text).
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual QMdiArea *documentArea() const = 0;
    virtual QTabBar *documentTabs() const = 0;
    virtual void ShowStatusText(const QString &text) = 0;
    virtual const Options &options() const = 0;

    virtual QString lastDir() const = 0;
    virtual void setLastDir(const QString &dir) = 0;
    virtual bool closing() const = 0;
    virtual bool wordWrap() const = 0;

    virtual void RegisterFile(const QString &path) = 0;

    // Workplace tree. AddDocumentToWorkplace returns the document's node;
    // OpenProject returns false when the file is not a project file.
    virtual WorkplaceNode *AddDocumentToWorkplace(const QString &path) = 0;
    virtual void ReleaseDocumentNode(TMyForm *window) = 0;
    virtual bool OpenProject(const QString &path) = 0;
    virtual QString MainFileOf(const QString &path) const = 0;
    virtual Workplace *workplace() const = 0;
    // The structure command list (UserDir + "Struct.txt").
    virtual QString structureCommandsFile() const = 0;
    // The icon of a file's type, shared by the tree and the tab row.
    virtual QIcon documentIcon(const QString &path) const = 0;
    // The text editors' context menu; none when the host offers no menu.
    virtual QMenu *editorContextMenu() const = 0;
    // A new BIB window on the database at path (read at once), or on a new
    // one for an untitled name; none when the host has no BIB window, and
    // the database then opens as text.
    virtual TMyForm *createBibWindow(const QString &path, WorkplaceNode *node)
    {
        (void)path;
        (void)node;
        return nullptr;
    }
};
