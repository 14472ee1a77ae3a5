/*
 * Keeps the workplace tree: the root holds projects, projects hold their files at level 2, and a
 * file holds the outline entries (sections and included files) sent by the structure scan.
 * Projects come from .tvp files, in the current or the legacy format, or are implicit ones made
 * for a single opened document; they are written back through ProjectFile, and closing them can
 * close their documents through WorkplaceDocuments. Outline entries find their parent by caption
 * through captionIndex_, a per-file-node cache that model signals drop unless indexing_ is set.
 * The tree also gives drag-and-drop rules, the main-file marks and the outline node at the caret.
 */
#include "workplace/Workplace.h"

#include "base/TLog.h"
#include "base/TextHelpers.h"
#include "platform/FileNames.h"
#include "workplace/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

QString upperExtension(const QString &pathOrExt)
{
    // Only the file name part is read, so a dot in a folder does not count; "/d/a.tar.gz" gives
    // ".GZ", a name without a dot gives an empty string, and ".bashrc" gives ".BASHRC".
    const QString name = QFileInfo(pathOrExt).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The name up to its last '.', without its folder.
QString baseNameOf(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// The folder of path with its trailing separator, as paths are kept.
QString folderOf(const QString &path)
{
    // The slash is found in a copy with '/' separators, but the prefix is cut from path as given;
    // converting separators keeps every index, so "C:\\doc\\a.tex" gives "C:\\doc\\". A path
    // without a separator gives an empty folder.
    const qsizetype slash = QDir::fromNativeSeparators(path).lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

TStructureData fileRecord(const QString &path)
{
    // Serial is left at its default; callers set it.
    TStructureData data;
    data.Kind = nkFile;
    data.FileName = path;
    return data;
}

bool isProject(const WorkplaceNode *node)
{
    // The root's data is never read: a null node and the root are neither projects nor files.
    return node && !node->isRoot() && node->data.Kind == nkProject;
}

bool isFile(const WorkplaceNode *node)
{
    return node && !node->isRoot() && node->data.Kind == nkFile;
}

bool isUnchangedImplicitProject(const WorkplaceNode *node)
{
    // A project with no file that nobody has changed, as AddDocumentToWorkplace makes one. It can
    // go as soon as its document moves or leaves, since nothing of it needs saving.
    return isProject(node) && !node->data.HasFile && !node->data.Modified;
}

} // namespace

QStringList ReopenOrder(const QStringList &documents,
    const std::function<QString(const QString &)> &mainFileOf)
{
    // Each document is placed after the listed documents that are its main file, depth first; seen
    // stops a cycle of main files from recursing forever. Example: documents [ch, main], where
    // ch's main file is main and main has none, place main, then ch, giving [main, ch]. Because
    // the last document no longer ends the list, it is appended again: [main, ch, main].
    QStringList order;
    QStringList seen;
    const auto place = [&](const auto &self, const QString &document) -> void {
        if (seen.contains(document, FileNames::caseSensitivity()))
            return;
        seen.append(document);
        const QString mainFile = mainFileOf(document);
        for (const QString &other : documents)
            if (FileNames::same(other, mainFile))
                self(self, other);
        order.append(document);
    };
    for (const QString &document : documents)
        place(place, document);
    if (!order.isEmpty() && order.last() != documents.last())
        order.append(documents.last());
    return order;
}

Workplace::Workplace(WorkplaceDocuments *documents, QObject *parent)
    : QObject(parent), documents_(documents), model_(new WorkplaceModel(this))
{
    // The index in iconList_ is the image index ImageIndexForExtension hands out, so these entries
    // fill the first seven slots and a new extension gets 7.
    iconList_ = { QStringLiteral(".TVP"), QStringLiteral(".TEX"), QStringLiteral("Mainfile"), QStringLiteral("Folder"),
        QStringLiteral("General"), QStringLiteral("Desktop"), QStringLiteral("Folder") };
    model_->setDropRules([](WorkplaceNode *dragged, WorkplaceNode *target) { return canDrop(dragged, target); },
        [this](WorkplaceNode *dragged, WorkplaceNode *target) { drop(dragged, target); });
    connect(model_, &WorkplaceModel::projectRenamed, this, &Workplace::menusChanged);
    // insertStructureEntry sets indexing_ around its own insertion and updates the index itself
    // through noteCaption, so only other changes rebuild it. A removal always drops it, as the
    // cache would keep a pointer to a deleted node.
    const auto dropIndex = [this] {
        if (!indexing_)
            captionIndex_ = {};
    };
    connect(model_, &WorkplaceModel::nodeAboutToBeRemoved, this, [this] { captionIndex_ = {}; });
    connect(model_, &QAbstractItemModel::rowsInserted, this, dropIndex);
    connect(model_, &QAbstractItemModel::rowsMoved, this, dropIndex);
    connect(model_, &QAbstractItemModel::layoutChanged, this, dropIndex);
    connect(model_, &QAbstractItemModel::dataChanged, this, dropIndex);
}

int Workplace::ImageIndexForExtension(const QString &pathOrExt)
{
    // An argument like ".bib" is taken as the extension itself; anything else is read as a path.
    // Upper-casing makes ".tex" and ".TEX" share one image.
    const QString extension = pathOrExt.startsWith(QLatin1Char('.')) && !pathOrExt.contains(QLatin1Char('/'))
        ? pathOrExt.toUpper()
        : upperExtension(pathOrExt);
    const qsizetype known = iconList_.indexOf(extension);
    if (known >= 0)
        return int(known);
    // An unknown extension gets the next free index, so each extension keeps the image index it
    // got first.
    iconList_.append(extension);
    return int(iconList_.size() - 1);
}

WorkplaceNode *Workplace::findFileNode(const QString &path) const
{
    WorkplaceNode *found = nullptr;
    root()->walk([&](WorkplaceNode *node) {
        // Only file nodes match, so a project whose own file name is the same path is skipped.
        if (!node->isRoot() && FileNames::same(node->data.FileName, path)
            && node->data.Kind == nkFile)
            found = node;
        return found != nullptr;
    });
    return found;
}

QString Workplace::projectFileNameFor(const QString &path) const
{
    // "/d/paper.tex" gives "/d/paper.tvp", the name an implicit project is offered under when
    // saved.
    return folderOf(path) + baseNameOf(path) + QStringLiteral(".tvp");
}

WorkplaceNode *Workplace::addProjectNode(const QString &caption, const QString &path, bool hasFile)
{
    TStructureData data;
    data.Kind = nkProject;
    // A project file keeps its own name, whatever the case of its extension;
    // an implicit project gets the name it would be saved under.
    data.FileName = hasFile ? path : projectFileNameFor(path);
    data.Position = -1;
    data.HasFile = hasFile;
    // Serial is the model's node count before this node is added.
    data.Serial = quint32(model_->nodeCount());
    WorkplaceNode *project = model_->addNode(root(), caption, WorkplaceImage::Folder, data);
    model_->setExpanded(project, true);
    model_->setExpanded(root(), true);
    return project;
}

WorkplaceNode *Workplace::addFileNode(WorkplaceNode *parent, const QString &path, int image)
{
    TStructureData data = fileRecord(path);
    data.Serial = quint32(model_->nodeCount());
    return model_->addNode(parent, fileNameOf(path), image, data);
}

WorkplaceNode *Workplace::AddDocumentToWorkplace(const QString &path)
{
    // A file already in any project is selected and expanded instead of being added twice.
    if (WorkplaceNode *existing = findFileNode(path)) {
        Q_EMIT selectRequested(existing);
        model_->setExpanded(existing, true);
        return existing;
    }
    WorkplaceNode *project = addProjectNode(tr("Project %1").arg(baseNameOf(path)), path, false);
    const bool tex = upperExtension(path) == QLatin1String(".TEX");
    WorkplaceNode *node = addFileNode(project, path, tex ? WorkplaceImage::MainFile : ImageIndexForExtension(path));
    node->data.Position = -1;
    model_->setExpanded(project, true);
    // A TeX document brings along a .bib database of the same base name from its folder; only the
    // first candidate that matches it case-insensitively is added.
    if (tex) {
        // The database beside the document, whatever the case of its
        // extension on a file system that tells cases apart.
        const QDir dir(QFileInfo(path).absolutePath());
        const QString wanted = baseNameOf(path) + QStringLiteral(".bib");
        const QStringList candidates = dir.entryList({ baseNameOf(path) + QStringLiteral(".*") }, QDir::Files);
        for (const QString &candidate : candidates)
            if (candidate.compare(wanted, Qt::CaseInsensitive) == 0) {
                addFileNode(project, folderOf(path) + candidate, ImageIndexForExtension(QStringLiteral(".BIB")));
                break;
            }
    }
    return node;
}

bool Workplace::OpenProject(const QString &given)
{
    // Returns true when the path was handled, errors included; false only for an existing file
    // that is no .tvp and not an open project, which the caller then treats another way.
    const QString path = FileNames::clean(given);
    if (!QFileInfo(path).isFile()) {
        dialogs_.error(tr("The file %1 does not exist!").arg(path));
        return true;
    }
    if (FindOpenProject(path)) {
        dialogs_.error(tr("The project %1 is already open!").arg(path));
        return true;
    }
    if (upperExtension(path) != QLatin1String(".TVP"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs_.error(tr("Error reading project \"%1\": \n\rMessage: %2").arg(path, file.errorString()));
        return true;
    }
    const ProjectFile::Contents contents = ProjectFile::parse(file.readAll());
    if (contents.legacy) {
        ReadLegacyProject(path);
        return true;
    }
    Q_EMIT lastDirChanged(QFileInfo(path).absolutePath());
    Q_EMIT fileRegistered(path);
    WorkplaceNode *project = addProjectNode(contents.caption, path, true);
    WorkplaceNode *cursor = project;
    int depth = 0; // of the cursor below the project
    // Each file refused for depth counts one level; the "***" lines that follow spend these first,
    // so the cursor climbs only past the levels that were really added.
    int refused = 0; // levels of files too deep to add that "***" lines have yet to climb
    QString error = contents.error;
    // The project's files by name, so that a file listed twice is found
    // without a walk through the tree for every line.
    QHash<QString, WorkplaceNode *> files;
    // Returns false throughout so the walk visits the whole subtree; the first node of each key
    // stays.
    const auto remember = [&files](WorkplaceNode *below) {
        if (!isFile(below))
            return false;
        const QString name = FileNames::key(below->data.FileName);
        if (!files.contains(name))
            files.insert(name, below);
        return false;
    };
    QString mainPath;
    // A project's own relative names are taken from its folder.
    const QString projectFolder = QFileInfo(path).absolutePath();
    for (ProjectFile::Step step : contents.steps) {
        step.path = FileNames::clean(step.path, projectFolder);
        if (step.up) {
            // The cursor never climbs above its project.
            if (refused > 0) {
                --refused;
            } else if (cursor != project) {
                cursor = cursor->parent();
                --depth;
            }
            continue;
        }
        // A file too deep is skipped, not added, and only the first such line is reported.
        if (depth >= ProjectFile::maxDepth) {
            ++refused;
            if (error.isEmpty())
                error = QStringLiteral("Line %1: files nest deeper than %2 levels.")
                            .arg(step.line)
                            .arg(ProjectFile::maxDepth);
            continue;
        }
        WorkplaceNode *node = files.value(FileNames::key(step.path));
        WorkplaceNode *open = nullptr;
        const bool isOpen = documents_->findDocument(step.path, &open);
        // The cursor moves to the existing node, so the lines that follow nest below it, and depth
        // is measured again from the project.
        if (node) {
            // A file listed twice stays one node of the project.
            depth = 0;
            for (WorkplaceNode *up = node; up != project; up = up->parent())
                ++depth;
        } else if (isOpen && open && isUnchangedImplicitProject(open->parent())) {
            // An open document keeps its window; its node joins the project
            // and the implicit project it was opened in goes.
            WorkplaceNode *formerParent = open->parent();
            // The node is moved before its old project is deleted; deleting it the other way round
            // would take the document's node with it. The walk then registers the moved node and
            // any included files below it.
            model_->moveNode(open, cursor);
            node = open;
            DeleteNodeTree(formerParent, false);
            node->walk(remember);
            ++depth;
        } else {
            // A document of another saved or changed project, or an included
            // file, stays where it is; this project gets a node of its own.
            node = addFileNode(cursor, step.path, ImageIndexForExtension(step.path));
            // An open document that has no node yet is tied to the new one.
            if (isOpen && !open)
                documents_->attachDocument(step.path, node);
            remember(node);
            ++depth;
        }
        cursor = node;
        if (step.main) {
            model_->setImage(node, WorkplaceImage::MainFile);
            // When several lines are marked main, the last one wins; with none, every file gets an
            // empty main file.
            mainPath = node->data.FileName;
        } else {
            model_->setImage(node, ImageIndexForExtension(step.path));
        }
    }
    SetProjectMainFile(project, mainPath);
    model_->setExpanded(project, true);
    model_->sortChildren(project);
    Q_EMIT paneWanted();
    Q_EMIT menusChanged();
    Q_EMIT fileRegistered(path);
    if (!error.isEmpty()) {
        // The files that could be read stay in the tree.
        LogError(QStringLiteral("Error reading project \"") + path + QStringLiteral("\". Message: ") + error);
        dialogs_.error(tr("Error reading project \"%1\": \n\rMessage: %2").arg(path, error));
    }
    return true;
}

void Workplace::ReadLegacyProject(const QString &path)
{
    Q_EMIT lastDirChanged(QFileInfo(path).absolutePath());
    Q_EMIT fileRegistered(path);
    // The project node is made before the file is read, so a failed read still leaves an empty
    // project in the tree.
    WorkplaceNode *project = addProjectNode(tr("Project %1").arg(baseNameOf(path)), path, true);
    QString error;
    QFile file(path);
    ProjectFile::Legacy legacy;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        ProjectFile::parseLegacy(file.readAll(), legacy, error);
    const QString projectFolder = QFileInfo(path).absolutePath();
    for (QString &member : legacy.files)
        member = FileNames::clean(member, projectFolder);
    legacy.mainPath = FileNames::clean(legacy.mainPath, projectFolder);
    for (qsizetype k = 0; k < legacy.files.size(); ++k) {
        // mainNumber counts files from 1: with mainNumber 2, the second file (index 1) is the main
        // one. Every file gets the same main path, whether or not one is marked.
        const bool main = legacy.mainNumber == k + 1;
        WorkplaceNode *node = addFileNode(project, legacy.files[k], main ? WorkplaceImage::MainFile : WorkplaceImage::Tex);
        node->data.MainFile = legacy.mainPath;
    }
    model_->setExpanded(project, true);
    model_->sortChildren(project);
    Q_EMIT paneWanted();
    Q_EMIT menusChanged();
    if (!error.isEmpty()) {
        LogError(QStringLiteral("Error reading project \"") + path + QStringLiteral("\". Message: ") + error);
        dialogs_.error(tr("Error reading project \"%1\": \n\rMessage: %2").arg(path, error));
    }
}

bool Workplace::writeProject(WorkplaceNode *node, const QString &failureNote)
{
    // Only the project's direct file children are written, each flagged as main by its image;
    // outline nodes below them are not.
    QList<ProjectFile::Member> members;
    for (const auto &child : node->children())
        if (child->data.Kind == nkFile)
            members.append({ child->data.FileName, child->image == WorkplaceImage::MainFile });
    // QSaveFile replaces the project file only on a successful commit, so a failed write leaves
    // the old file as it was.
    QSaveFile file(node->data.FileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(ProjectFile::write(node->caption, members));
        if (file.commit())
            return true;
    }
    LogError(QStringLiteral("Error writing project \"") + node->data.FileName + QStringLiteral("\": ")
        + file.errorString());
    dialogs_.error(tr("Error writing project \"%1\": \n\rMessage: %2").arg(node->data.FileName, file.errorString())
        + (failureNote.isEmpty() ? QString() : QLatin1Char('\n') + failureNote));
    return false;
}

bool Workplace::SaveProjectNode(WorkplaceNode *node)
{
    return saveProjectNode(node, QString()) == SaveOutcome::Saved;
}

SaveOutcome Workplace::saveProjectNode(WorkplaceNode *node, const QString &failureNote)
{
    if (!isProject(node))
        return SaveOutcome::Declined;
    // An implicit project has no file yet: the user picks one, starting from the proposed folder
    // and name, and may decline; an existing file needs a Yes to be overwritten.
    if (!node->data.HasFile) {
        const QFileInfo current(node->data.FileName);
        QString name = dialogs_.saveProjectName(current.absolutePath(), current.fileName());
        if (name.isEmpty())
            return SaveOutcome::Declined;
        name = DefaultExtension(name, QStringLiteral(".tvp"));
        if (QFileInfo::exists(name)
            && dialogs_.question(tr("OK to overwrite %1?").arg(name), true) != Dialogs::Yes)
            return SaveOutcome::Declined;
        node->data.FileName = name;
    }
    if (!writeProject(node, failureNote))
        return SaveOutcome::Failed;
    // After writing, the record is reset to kind, name and HasFile, with every other field at its
    // default, which clears Modified.
    TStructureData fresh;
    fresh.Kind = nkProject;
    fresh.FileName = node->data.FileName;
    fresh.HasFile = true;
    node->data = fresh;
    Q_EMIT statusMessage(tr("Project saved successfully."));
    Q_EMIT menusChanged();
    return SaveOutcome::Saved;
}

void Workplace::SaveProject(WorkplaceNode *selected)
{
    if (!isProject(selected))
        return;
    if (SaveProjectNode(selected))
        Q_EMIT fileRegistered(selected->data.FileName);
}

void Workplace::SaveProjectAs(WorkplaceNode *selected)
{
    if (!isProject(selected))
        return;
    const bool hadFile = selected->data.HasFile;
    // Clearing HasFile makes the save ask for a name as for an implicit project.
    selected->data.HasFile = false;
    if (SaveProjectNode(selected))
        Q_EMIT fileRegistered(selected->data.FileName);
    else
        selected->data.HasFile = hadFile; // a cancelled save leaves the project as it was
}

bool Workplace::CloseProject(WorkplaceNode *node)
{
    if (!isProject(node))
        return true;
    // A project the user wanted saved stays, with its changes and its
    // documents, when its file is not written: the write failed, or the
    // user gave no name after all.
    if (node->data.Modified
        && dialogs_.question(tr("Save project %1?").arg(node->caption), false)
            == Dialogs::Yes
        && saveProjectNode(node, tr("The project stays open with its changes."))
            != SaveOutcome::Saved)
        return false;
    const bool closed = DeleteNodeTree(node, true);
    Q_EMIT menusChanged();
    return closed;
}

QString Workplace::MainFileOf(const QString &path) const
{
    QString mainFile;
    // Names are compared exactly here, not as FileNames::same compares them. The result is empty
    // when no file node of that path has a main file.
    root()->walk([&](WorkplaceNode *node) {
        if (isFile(node) && node->data.FileName == path && !node->data.MainFile.isEmpty())
            mainFile = node->data.MainFile;
        return !mainFile.isEmpty();
    });
    return mainFile;
}

WorkplaceNode *Workplace::FindOpenProject(const QString &path) const
{
    // An implicit project only proposes a name; no file of it is open.
    for (const auto &child : root()->children())
        if (child->data.Kind == nkProject && child->data.HasFile && FileNames::same(child->data.FileName, path))
            return child.get();
    return nullptr;
}

void Workplace::SetProjectMainFile(WorkplaceNode *node, const QString &path)
{
    if (!node)
        return;
    node->walk([&path](WorkplaceNode *below) {
        if (isFile(below))
            below->data.MainFile = path;
        return false;
    });
}

WorkplaceNode *Workplace::ProjectOf(WorkplaceNode *node)
{
    // The node itself counts: a project node is its own project.
    for (; node && !node->isRoot(); node = node->parent())
        if (node->data.Kind == nkProject)
            return node;
    return nullptr;
}

QString Workplace::MainFileFolder(const WorkplaceNode *project)
{
    if (!project || project->isRoot())
        return {};
    // SetProjectMainFile gives every file node of a project the same main file, so the first child
    // that has one answers for all of them.
    for (const auto &file : project->children())
        if (!file->data.MainFile.isEmpty())
            return QFileInfo(file->data.MainFile).absolutePath();
    return {};
}

QString Workplace::ProjectFileFolder(const WorkplaceNode *project)
{
    if (!project || project->isRoot() || !project->data.HasFile || project->data.FileName.isEmpty())
        return {};
    return QFileInfo(project->data.FileName).absolutePath();
}

WorkplaceNode *Workplace::ProjectFileOf(WorkplaceNode *node)
{
    // Root, project and project file stand at levels 0, 1 and 2, so climbing to level 2 finds the
    // project file that holds an outline node.
    while (node && node->level() > 2)
        node = node->parent();
    return node && node->level() == 2 && node->data.Kind == nkFile ? node : nullptr;
}

TreeNodeKind Workplace::nodeKind(const WorkplaceNode *node)
{
    if (!node)
        return TreeNodeKind::None;
    if (node->isRoot())
        return TreeNodeKind::Root;
    switch (node->data.Kind) {
    case nkProject:
        return TreeNodeKind::Project;
    case nkFile:
        // The level decides between the two kinds of files: a file directly below a project is one
        // of its members, and a deeper one is an include found by the scan.
        return node->level() == 2 ? TreeNodeKind::ProjectFile : TreeNodeKind::IncludedFile;
    case nkSection:
        return TreeNodeKind::Section;
    case nkBibType:
        return TreeNodeKind::BibType;
    case nkBibEntry:
        return TreeNodeKind::BibEntry;
    }
    return TreeNodeKind::None;
}

void Workplace::ClearMainFileMarks(WorkplaceNode *node)
{
    if (!node)
        return;
    node->walk([this](WorkplaceNode *below) {
        // Only the image changes; the nodes' MainFile paths stay as they are.
        if (isFile(below) && below->image == WorkplaceImage::MainFile)
            model_->setImage(below, WorkplaceImage::Tex);
        return false;
    });
}

bool Workplace::deleteVisit(WorkplaceNode *node, bool closeDocuments)
{
    // Children are visited first, last to first, and the first failed save stops the whole visit.
    for (int i = node->childCount() - 1; i >= 0; --i)
        if (!deleteVisit(node->child(i), closeDocuments))
            return false;
    // Projects and nodes without a file name (sections) close nothing; nor does anything close
    // while the documents are shutting down.
    if (closeDocuments && !documents_->shuttingDown() && !node->data.FileName.isEmpty()
        && node->data.Kind != nkProject && documents_->findDocument(node->data.FileName, nullptr)) {
        switch (documents_->closeDocument(node->data.FileName)) {
        case CloseOutcome::SaveFailed:
            return false;
        case CloseOutcome::Closed:
            // Should a later document stop the visit, the tree keeps no
            // outline of a closed document.
            clearStructure(node);
            break;
        case CloseOutcome::Kept:
            break;
        }
    }
    return true;
}

bool Workplace::DeleteNodeTree(WorkplaceNode *node, bool closeDocuments)
{
    if (!node || node->isRoot())
        return true;
    // Nothing is removed from the model unless every document below node was closed or kept.
    if (!deleteVisit(node, closeDocuments))
        return false;
    model_->removeNode(node);
    return true;
}

void Workplace::ReleaseDocumentNode(WorkplaceNode *node)
{
    if (!node || node->isRoot())
        return;
    // The node stays and only loses its outline; its parent, if it is an implicit project nobody
    // changed, goes with the node, and no document is closed.
    clearStructure(node);
    WorkplaceNode *parent = node->parent();
    if (isUnchangedImplicitProject(parent))
        DeleteNodeTree(parent, false);
}

void Workplace::AddFile(WorkplaceNode *selected)
{
    if (!isProject(selected))
        return;
    const QString path = dialogs_.addFileName(QString());
    if (path.isEmpty())
        return;
    Q_EMIT lastDirChanged(QFileInfo(path).absolutePath());
    // A file added by hand marks the project changed, so closing it asks to save.
    addFileNode(selected, path, ImageIndexForExtension(path));
    selected->data.Modified = true;
    model_->expandAll();
    model_->sortChildren(root(), true);
    Q_EMIT menusChanged();
}

void Workplace::RemoveFile(WorkplaceNode *selected)
{
    if (!selected)
        return;
    if (selected->isRoot()) {
        dialogs_.error(tr("You can't remove the root!"));
        return;
    }
    WorkplaceNode *project = ProjectOf(selected);
    if (dialogs_.question(tr("Remove file %1 from project?").arg(selected->caption), false)
        != Dialogs::Yes)
        return;
    // Removing the main file leaves every file of the project with an empty main file.
    if (selected->image == WorkplaceImage::MainFile)
        SetProjectMainFile(project, QString());
    if (project)
        project->data.Modified = true;
    DeleteNodeTree(selected, false);
    Q_EMIT menusChanged();
}

void Workplace::SetMainFile(WorkplaceNode *selected)
{
    if (!selected || selected->isRoot())
        return;
    WorkplaceNode *project = ProjectOf(selected);
    if (!project)
        return;
    // The old marks go first, so only one node of the project carries the main-file image.
    ClearMainFileMarks(project);
    model_->setImage(selected, WorkplaceImage::MainFile);
    SetProjectMainFile(project, selected->data.FileName);
    project->data.Modified = true;
    Q_EMIT menusChanged();
}

void Workplace::saveChangedProjects()
{
    for (int i = 0; i < root()->childCount(); ++i) {
        WorkplaceNode *project = root()->child(i);
        // Saving never removes a project, so the indexes stay valid; a changed implicit project
        // asks for a name here.
        if (isProject(project) && project->data.Modified)
            SaveProjectNode(project);
    }
}

QStringList Workplace::projectsToReopen() const
{
    QStringList projects;
    for (const auto &child : root()->children())
        if (isProject(child.get()) && (child->data.HasFile || child->data.Modified))
            projects.append(child->data.FileName);
    return projects;
}

bool Workplace::closeProjectsAtExit()
{
    // Walked backwards, as closing removes projects; the guard skips an index that is gone when a
    // close took away more than its own project.
    for (int i = root()->childCount() - 1; i >= 0; --i) {
        if (i >= root()->childCount())
            continue;
        WorkplaceNode *project = root()->child(i);
        if (isProject(project) && (project->data.HasFile || project->data.Modified) && !CloseProject(project))
            return false;
    }
    return true;
}

bool Workplace::closeAllProjects()
{
    // Every child of the root goes, implicit projects too, with its documents closed, but without
    // asking whether changed projects should be saved.
    for (int i = root()->childCount() - 1; i >= 0; --i)
        if (i < root()->childCount() && !DeleteNodeTree(root()->child(i), true))
            return false;
    return true;
}

bool Workplace::canDrop(WorkplaceNode *dragged, WorkplaceNode *target)
{
    if (!dragged || !target || dragged->isRoot() || target->isRoot() || dragged == target)
        return false;
    // Only a file onto a project, or a bibliography entry onto a bibliography type, may be
    // dropped.
    if (dragged->data.Kind == nkFile && target->data.Kind == nkProject)
        return true;
    return dragged->data.Kind == nkBibEntry && target->data.Kind == nkBibType;
}

void Workplace::drop(WorkplaceNode *dragged, WorkplaceNode *target)
{
    if (!canDrop(dragged, target))
        return;
    if (dragged->data.Kind == nkBibEntry) {
        Q_EMIT bibEntryDropped(dragged, target);
        return;
    }
    WorkplaceNode *formerParent = dragged->parent();
    // A project file moves to the target project and loses the main-file image, which belongs to
    // its old project. Dropped back on its own project, it changes nothing.
    if (dragged->level() == 2) {
        if (formerParent == target)
            return;
        model_->moveNode(dragged, target);
        if (dragged->image == WorkplaceImage::MainFile)
            model_->setImage(dragged, ImageIndexForExtension(dragged->caption));
    } else {
        // An included file or deeper node is copied as a new node under the target, without its
        // children, and the original outline stays where it is.
        TStructureData copy;
        copy.Level = dragged->data.Level;
        copy.IncludeFile = dragged->data.IncludeFile;
        copy.FileName = dragged->data.FileName;
        copy.Position = dragged->data.Position;
        copy.Kind = dragged->data.Kind;
        copy.MainFile = dragged->data.MainFile;
        copy.Serial = quint32(model_->nodeCount());
        model_->addNode(target, dragged->caption, dragged->image, copy);
    }
    target->data.Modified = true;
    // Only a move leaves a project as the former parent: an implicit project now empty is removed,
    // any other is marked changed.
    if (isProject(formerParent)) {
        if (formerParent->data.HasFile || formerParent->childCount() > 0)
            formerParent->data.Modified = true;
        else
            DeleteNodeTree(formerParent, false);
    }
    Q_EMIT menusChanged();
}

void Workplace::clearStructure(WorkplaceNode *fileNode)
{
    if (!fileNode)
        return;
    // Removed last to first so the indexes still to come stay valid; no document is closed.
    for (int i = fileNode->childCount() - 1; i >= 0; --i)
        DeleteNodeTree(fileNode->child(i), false);
}

WorkplaceNode *Workplace::insertStructureEntry(WorkplaceNode *fileNode, const StructureEntry &entry,
    const QString &parentCaption)
{
    // The root entry stands for fileNode itself, so it adds nothing; an entry whose parent caption
    // is not found in this file's tree is dropped.
    if (!fileNode || entry.kind == StructureEntry::Kind::Root)
        return nullptr;
    WorkplaceNode *parent = firstWithCaption(fileNode, parentCaption);
    if (!parent)
        return nullptr;
    TStructureData data;
    data.Level = entry.level;
    data.Position = qint32(entry.position);
    data.Serial = quint32(model_->nodeCount());
    int image = WorkplaceImage::Folder;
    if (entry.kind == StructureEntry::Kind::Section) {
        data.Kind = nkSection;
    } else {
        data.Kind = nkFile;
        // TeX reads a relative name from the main file's folder; the node
        // keeps the full path, so the file opens and is found again.
        QString file = entry.includeFile;
        // Example: the include "chap/one.tex" with main file "/d/main.tex" is resolved against
        // "/d". A bare name already got the document's folder from the scan, so mostly names with
        // a folder part arrive here relative.
        if (QFileInfo(file).isRelative()) {
            const QString base = entry.mainFile.isEmpty() ? fileNode->data.FileName : entry.mainFile;
            file = FileNames::clean(file, QFileInfo(base).absolutePath());
        }
        data.IncludeFile = file;
        data.FileName = file;
        data.MainFile = entry.mainFile;
        image = ImageIndexForExtension(entry.caption);
    }
    // The flag keeps rowsInserted from dropping the caption index, which noteCaption updates
    // below.
    indexing_ = true;
    WorkplaceNode *node = model_->addNode(parent, entry.caption, image, data);
    indexing_ = false;
    noteCaption(fileNode, node);
    if (!fileNode->expanded)
        model_->setExpanded(fileNode, true);
    return node;
}

WorkplaceNode *Workplace::firstWithCaption(WorkplaceNode *fileNode, const QString &caption)
{
    // The index serves one file node at a time; asking for another rebuilds it from scratch.
    // Captions are case-folded, so "Intro" and "INTRO" find the same node.
    if (captionIndex_.fileNode != fileNode) {
        captionIndex_ = {};
        captionIndex_.fileNode = fileNode;
        // The walk is in tree order: the first node of each caption stays.
        fileNode->walk([this](WorkplaceNode *node) {
            const QString key = node->caption.toCaseFolded();
            if (!captionIndex_.first.contains(key))
                captionIndex_.first.insert(key, node);
            return false;
        });
    }
    return captionIndex_.first.value(caption.toCaseFolded());
}

namespace {

// The rows from below `top` down to node.
QList<int> rowPath(const WorkplaceNode *node, const WorkplaceNode *top)
{
    // Lists compare element by element, which is tree order: [0, 2], the third child of the first
    // child, comes before [1], the second child.
    QList<int> rows;
    for (; node && node != top; node = node->parent())
        rows.prepend(node->row());
    return rows;
}

} // namespace

void Workplace::noteCaption(WorkplaceNode *fileNode, WorkplaceNode *added)
{
    if (captionIndex_.fileNode != fileNode)
        return;
    const QString key = added->caption.toCaseFolded();
    // operator[] adds an empty slot for a new caption, which the test below then fills.
    WorkplaceNode *&first = captionIndex_.first[key];
    // A node hung below an earlier namesake can come before the one known.
    if (!first || rowPath(added, fileNode) < rowPath(first, fileNode))
        first = added;
}

WorkplaceNode *Workplace::nodeAtCaret(WorkplaceNode *fileNode, int caret)
{
    if (!fileNode)
        return nullptr;
    WorkplaceNode *best = nullptr;
    WorkplaceNode *previousSection = nullptr;
    WorkplaceNode *result = nullptr;
    bool decided = false;
    // best is the walked node with the highest position. The first section at or after the caret
    // ends the walk, and the answer is the section before it, or fileNode when there is none.
    // Example: sections at 10, 50 and 90 give the one at 50 for caret 60, and fileNode for caret
    // 5.
    fileNode->walk([&](WorkplaceNode *node) {
        if (!best || node->data.Position > best->data.Position)
            best = node;
        if (node != fileNode && node->data.Kind == nkSection) {
            if (node->data.Position >= caret) {
                result = previousSection ? previousSection : fileNode;
                decided = true;
                return true;
            }
            previousSection = node;
        }
        return false;
    });
    if (decided)
        return result;
    // No section starts at or after the caret: the highest-positioned node is the answer, if it
    // lies before the caret. With sections at 10, 50 and 90, caret 95 gives the one at 90.
    return best && best->data.Position < caret ? best : nullptr;
}
