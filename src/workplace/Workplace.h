#pragma once

#include "base/CloseOutcome.h"
#include "base/CommandContext.h"
#include "workplace/StructureScan.h"
#include "workplace/WorkplaceModel.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

// What the workplace needs of the open document windows. Windows are found
// by path; the tree never holds a window.
class WorkplaceDocuments {
public:
    virtual ~WorkplaceDocuments() = default;
    // Whether a window shows path (FindDocument); its node goes to *node.
    virtual bool findDocument(const QString &path, WorkplaceNode **node) const = 0;
    virtual void attachDocument(const QString &path, WorkplaceNode *node) = 0;
    // Clears the window's node and closes it the normal way, which may ask
    // to save it (and may be cancelled by the user). A window kept because
    // its save failed keeps its node.
    virtual CloseOutcome closeDocument(const QString &path) = 0;
    virtual bool shuttingDown() const = 0;
};

// The documents of the reopen list in the order to open them: as given
// (the active one last), except that a document's main file, when it is
// one of them, comes before it, so that a chapter opened from its book's
// outline finds its node there again. When the last document had to move
// forward it is named once more at the end, which activates it.
QStringList ReopenOrder(const QStringList &documents,
    const std::function<QString(const QString &)> &mainFileOf);

// The projects of the workplace tree: implicit projects of opened
// documents, project files, main files, the project commands and the
// outline entries below documents. Questions and messages go through
// Dialogs, so tests answer them.
class Workplace : public QObject {
    Q_OBJECT
public:
    struct Dialogs {
        enum Answer {
            Yes,
            No,
            Cancel
        };
        std::function<void(const QString &text)> error;
        std::function<Answer(const QString &text, bool withCancel)> question;
        // The "Save project" dialog; empty when cancelled.
        std::function<QString(const QString &dir, const QString &name)> saveProjectName;
        // The open dialog titled "Add file to project"; empty when cancelled.
        std::function<QString(const QString &dir)> addFileName;
    };

    explicit Workplace(WorkplaceDocuments *documents, QObject *parent = nullptr);

    WorkplaceModel *model() const { return model_; }
    WorkplaceNode *root() const { return model_->root(); }
    Dialogs &dialogs() { return dialogs_; }

    WorkplaceNode *AddDocumentToWorkplace(const QString &path);
    // False when path is not a project file (it is then opened as text).
    bool OpenProject(const QString &path);
    void ReadLegacyProject(const QString &path);
    // True when the project file was written.
    bool SaveProjectNode(WorkplaceNode *node);
    // False when the project stays: its file could not be written after
    // "Save project ...?" was answered Yes, or one of its documents could
    // not be saved on its close. Nothing after that is closed.
    bool CloseProject(WorkplaceNode *node);
    QString MainFileOf(const QString &path) const;
    WorkplaceNode *FindOpenProject(const QString &path) const;
    void SetProjectMainFile(WorkplaceNode *node, const QString &path);
    static WorkplaceNode *ProjectOf(WorkplaceNode *node);
    // The project's file (a child of a project) that is or holds the node.
    static WorkplaceNode *ProjectFileOf(WorkplaceNode *node);
    // The folder of the main file recorded on the project's files; empty
    // when none is set.
    static QString MainFileFolder(const WorkplaceNode *project);
    // The folder of a saved project's file; empty before its first save.
    static QString ProjectFileFolder(const WorkplaceNode *project);
    // What the node is, as the commands see it.
    static TreeNodeKind nodeKind(const WorkplaceNode *node);
    void ClearMainFileMarks(WorkplaceNode *node);
    // False when a document's save failed on its close: the visit stops
    // there and nothing is removed (documents closed before stay closed).
    bool DeleteNodeTree(WorkplaceNode *node, bool closeDocuments);
    void ReleaseDocumentNode(WorkplaceNode *node);
    // The image of an extension (".bib") or a path's extension; a new
    // extension is added to IconList.
    int ImageIndexForExtension(const QString &pathOrExt);
    const QStringList &IconList() const { return iconList_; }
    // Asks the views to select the node.
    void select(WorkplaceNode *node) { Q_EMIT selectRequested(node); }
    // The first file node whose file is path (case ignored), or none.
    WorkplaceNode *findFileNode(const QString &path) const;

    // Commands on the selected node.
    void AddFile(WorkplaceNode *selected);
    void RemoveFile(WorkplaceNode *selected);
    void SetMainFile(WorkplaceNode *selected);
    void SaveProject(WorkplaceNode *selected);
    void SaveProjectAs(WorkplaceNode *selected);
    // Save All's first step: every changed project is saved.
    void saveChangedProjects();
    // Saved or changed projects, which the reopen list names at exit.
    QStringList projectsToReopen() const;
    // At exit, after the documents are closed: every saved or changed
    // project, last first. False when one stays (its file could not be
    // written); the projects before it in the tree are not closed.
    bool closeProjectsAtExit();
    // Close All: every project with its documents, last first. False when a
    // document's save failed; the projects before it are not closed.
    bool closeAllProjects();

    // Drag and drop inside the tree.
    static bool canDrop(WorkplaceNode *dragged, WorkplaceNode *target);
    void drop(WorkplaceNode *dragged, WorkplaceNode *target);

    // The outline of a document below its file node.
    void clearStructure(WorkplaceNode *fileNode);
    // OnNode: hangs a copy of the entry below the first node in fileNode's
    // subtree captioned parentCaption (case ignored); none when there is no
    // such node or the entry is the root. Returns the node made.
    WorkplaceNode *insertStructureEntry(WorkplaceNode *fileNode, const StructureEntry &entry,
        const QString &parentCaption);
    // The section (or the file node) that starts last before the caret.
    static WorkplaceNode *nodeAtCaret(WorkplaceNode *fileNode, int caret);

Q_SIGNALS:
    void statusMessage(const QString &text);
    void fileRegistered(const QString &path); // enter in the reopen list
    void lastDirChanged(const QString &dir);
    void paneWanted(); // make the workplace pane visible
    void menusChanged(); // the menu enabling may differ now
    void selectRequested(WorkplaceNode *node);
    // A BIB entry was dropped on a type node; the BIB windows make the
    // converted copy.
    void bibEntryDropped(WorkplaceNode *dragged, WorkplaceNode *target);

private:
    WorkplaceNode *addProjectNode(const QString &caption, const QString &path, bool hasFile);
    WorkplaceNode *addFileNode(WorkplaceNode *parent, const QString &path, int image);
    QString projectFileNameFor(const QString &path) const;
    bool deleteVisit(WorkplaceNode *node, bool closeDocuments);
    SaveOutcome saveProjectNode(WorkplaceNode *node, const QString &failureNote);
    bool writeProject(WorkplaceNode *node, const QString &failureNote);
    WorkplaceNode *firstWithCaption(WorkplaceNode *fileNode, const QString &caption);
    void noteCaption(WorkplaceNode *fileNode, WorkplaceNode *added);

    WorkplaceDocuments *documents_;
    WorkplaceModel *model_;
    Dialogs dialogs_;
    QStringList iconList_;
    // The first node of each caption (case folded) below the file node an
    // outline is being hung under: finding an entry's parent by walking the
    // subtree made a long outline quadratic. Any other change of the tree
    // drops it.
    struct CaptionIndex {
        WorkplaceNode *fileNode = nullptr;
        QHash<QString, WorkplaceNode *> first;
    } captionIndex_;
    bool indexing_ = false;
};
