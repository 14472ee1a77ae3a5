// The main window's part of the workplace tree: the Project menu and the
// tree's pop-up menu, the dialogs of the project commands, double-clicks
// on nodes and the operations document windows call.
#include "app/CleanupController.h"
#include "app/CommandRegistry.h"
#include "app/ShellCommands.h"
#include "app/TMainForm.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "bib/window/BibWindows.h"
#include "bib/window/TBIBChild.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "editor/WorkplaceLink.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceIcons.h"
#include "workplace/WorkplaceTreeView.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QTimer>

namespace {

// Collects the callbacks Workplace uses for its dialogs; each opens over whichever window is
// active at the time.
Workplace::Dialogs workplaceDialogs(TMainForm *form)
{
    Workplace::Dialogs d;
    d.error = [](const QString &text) {
        QMessageBox::critical(QApplication::activeWindow(), TMainForm::tr("Error"), text);
    };
    d.question = [](const QString &text, bool withCancel) {
        // Yes and No map across; Cancel, and any value not listed, gives Workplace's Cancel.
        switch (DocumentManager::askQuestion(text, withCancel)) {
        case DocumentManager::Dialogs::Yes:
            return Workplace::Dialogs::Yes;
        case DocumentManager::Dialogs::No:
            return Workplace::Dialogs::No;
        case DocumentManager::Dialogs::Cancel:
            break;
        }
        return Workplace::Dialogs::Cancel;
    };
    d.saveProjectName = [](const QString &dir, const QString &name) {
        QFileDialog dialog(QApplication::activeWindow(), TMainForm::tr("Save project"), dir,
            TMainForm::tr("Tavrel projects (*.TVP *.tvp)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // our own question, after the extension is added
        dialog.selectFile(name);
        // An empty string stands for a cancelled dialog; value(0) also gives one when nothing is
        // selected.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // The argument is ignored; the dialog starts in the form's last folder and accepts only an
    // existing file.
    d.addFileName = [form](const QString &) {
        QFileDialog dialog(QApplication::activeWindow(), TMainForm::tr("Add file to project"), form->lastDir(),
            TMainForm::tr("All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return d;
}

} // namespace

// Creates the workplace on the documents' link, gives it the dialogs, then points the link back at
// it. createBibWindows comes last because BibWindows needs workplace_.
void TMainForm::createWorkplace()
{
    workplace_ = new Workplace(documents_->workplaceLink(), this);
    workplace_->dialogs() = workplaceDialogs(this);
    documents_->workplaceLink()->setWorkplace(workplace_);
    WorkplaceTreeView *tree = workplacePane_->TreeView1();
    tree->setWorkplaceModel(workplace_->model());
    connect(workplace_, &Workplace::statusMessage, this, &TMainForm::ShowStatusText);
    connect(workplace_, &Workplace::fileRegistered, this, &TMainForm::RegisterFile);
    // The form's LastDir follows the workplace's, so the file dialogs open where the last project
    // operation was.
    connect(workplace_, &Workplace::lastDirChanged, this, [this](const QString &dir) { LastDir = dir; });
    connect(workplace_, &Workplace::paneWanted, this, [this] {
        // A pane in auto-hide mode is not forced open when the workplace asks for it.
        if (!workplacePane_->autoHide())
            workplacePane_->setShown(true);
    });
    // menusChanged refreshes both the documents' menu items and the command context of the tree
    // selection.
    connect(workplace_, &Workplace::menusChanged, documents_, &DocumentManager::UpdateMenuItems);
    connect(workplace_, &Workplace::menusChanged, this, &TMainForm::updateTreeSelection);
    connect(workplace_, &Workplace::selectRequested, tree, &WorkplaceTreeView::selectNode);
    connect(tree, &WorkplaceTreeView::nodeDoubleClicked, this, &TMainForm::TreeView1DblClick);
    connect(tree, &WorkplaceTreeView::popupRequested, this, &TMainForm::showTreePopup);
    // Moving the tree's current item updates which project commands are enabled.
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainForm::updateTreeSelection);
    createBibWindows();
}

void TMainForm::createBibWindows()
{
    bibWindows_ = new BibWindows(this, documents_, workplace_, this);
    // repaint() paints the panel at once, so progress text appears during work that does not
    // return to the event loop.
    bibWindows_->setProgressDisplay([this](const QString &text) {
        panels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels_[0]->setText(text);
        panels_[0]->repaint();
    });
    // The conversion asks its questions after the drop is over, not inside
    // the view's drag and drop.
    connect(workplace_, &Workplace::bibEntryDropped, this, [this](WorkplaceNode *dragged, WorkplaceNode *target) {
        WorkplaceModel *model = workplace_->model();
        // Persistent indexes follow the model's changes until the timer fires; if either node is
        // removed meanwhile, its index turns invalid and the drop is skipped.
        const QPersistentModelIndex from(model->indexOf(dragged));
        const QPersistentModelIndex to(model->indexOf(target));
        // A zero timeout runs the conversion after the drop handling has returned.
        QTimer::singleShot(0, this, [this, model, from, to] {
            if (from.isValid() && to.isValid())
                bibWindows_->dropEntry(model->nodeOf(from), model->nodeOf(to));
        });
    });
}

TMyForm *TMainForm::createBibWindow(const QString &path, WorkplaceNode *node)
{
    // Gives null until createBibWindows has run.
    if (!bibWindows_)
        return nullptr;
    return bibWindows_->create(path, node);
}

QStringList TMainForm::CitationKeys() const
{
    return bibWindows_ ? bibWindows_->CitationKeys() : QStringList();
}

void TMainForm::setWorkplaceIcons()
{
    icons_ = std::make_unique<WorkplaceIcons>(workplace_, ProgramDir + QStringLiteral("/Bitmaps"));
    // The model asks for icons by image number, and icons_ turns each number into an icon.
    workplace_->model()->setDecoration([this](int image) { return QVariant(icons_->icon(image)); });
}

void TMainForm::bindProjectCommands()
{
    AdvPopupWorkplace = new QMenu(this);
    AdvPopupWorkplace->setObjectName(QStringLiteral("AdvPopupWorkplace"));
    // The Project menu's commands act on the project and the project file
    // the selection lies in; in the pop-up that is the node clicked.
    const auto project = [this] { return Workplace::ProjectOf(workplacePane_->TreeView1()->selectedNode()); };
    const auto file = [this] { return Workplace::ProjectFileOf(workplacePane_->TreeView1()->selectedNode()); };
    using namespace ActionIds;
    commands_->bind(ProjectSave, this, [this, project] { workplace_->SaveProject(project()); });
    commands_->bind(ProjectSaveAs, this, [this, project] { workplace_->SaveProjectAs(project()); });
    commands_->bind(ProjectClose, this, [this, project] { workplace_->CloseProject(project()); });
    commands_->bind(ProjectAdd, this, [this, project] { workplace_->AddFile(project()); });
    commands_->bind(ProjectCleanup, this,
        [this, project] {
            cleanup_->Cleanupproject1Click(
                Workplace::MainFileFolder(project()), Workplace::ProjectFileFolder(project()));
        });
    commands_->bind(ProjectRemove, this, [this, file] { workplace_->RemoveFile(file()); });
    commands_->bind(ProjectMain, this, [this, file] { workplace_->SetMainFile(file()); });
    const auto selected = [this] { return workplacePane_->TreeView1()->selectedNode(); };
    commands_->bind(ProjectNewBib, this, [this, selected] { bibWindows_->NewBibItem(selected()); });
    // DeleteBibItem gets the node selected now and the selected lambda itself.
    commands_->bind(ProjectDelBib, this, [this, selected] { bibWindows_->DeleteBibItem(selected(), selected); });
    // Sets the context once so the commands start with the right enabled state.
    updateTreeSelection();
}

void TMainForm::updateTreeSelection()
{
    const TreeNodeKind kind = Workplace::nodeKind(workplacePane_->TreeView1()->selectedNode());
    commands_->updateContext([kind](CommandContext &context) { context.selectedNode = kind; });
}

void TMainForm::showTreePopup(WorkplaceNode *node, const QPoint &at)
{
    const TreeNodeKind kind = Workplace::nodeKind(node);
    // Only commands offered for the clicked node's kind are put into the pop-up, which is shown
    // only if at least one is left.
    commands_->fillMenu(AdvPopupWorkplace, ShellCommands::treePopup().items,
        [kind](const char *id) { return offeredInTreePopup(id, kind); });
    if (!AdvPopupWorkplace->isEmpty())
        AdvPopupWorkplace->popup(at);
}

void TMainForm::TreeView1DblClick(WorkplaceNode *node)
{
    if (!node || node->isRoot())
        return;
    // An open window is activated only when FindDocument returns one whose file name matches
    // exactly; otherwise the file is opened anew.
    if (node->data.Kind == nkFile) {
        if (TMyForm *open = documents_->FindDocument(node->data.FileName);
            open && open->MyFilename() == node->data.FileName)
            documents_->activateDocument(open);
        else
            CreateMDIChild(node->data.FileName);
        return;
    }
    if (node->data.Kind == nkBibType || node->data.Kind == nkBibEntry) {
        bibWindows_->nodeDoubleClicked(node);
        return;
    }
    if (node->data.Kind != nkSection)
        return;
    // For a section, climbs to the nearest file node above it; reaching the root or running out of
    // parents means there is nowhere to jump.
    WorkplaceNode *fileNode = node->parent();
    while (fileNode && !fileNode->isRoot() && fileNode->data.Kind != nkFile)
        fileNode = fileNode->parent();
    if (!fileNode || fileNode->isRoot())
        return;
    auto *window = qobject_cast<TMDIChild *>(documents_->FindDocument(fileNode->data.FileName));
    // A section jumps only into a file already open as a text window; the file is not opened.
    if (!window)
        return;
    documents_->activateDocument(window);
    // After the jump the caret row is scrolled into view, then ShowRow is called for it.
    documents_->workplaceLink()->jumpToSection(window, node);
    window->MainEdit->ensureRowVisible(window->MainEdit->caretRow());
    documents_->ShowRow(window, window->MainEdit->caretRow());
    window->MainEdit->setFocus();
}

void TMainForm::RebuildActiveStructure()
{
    if (auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument()))
        documents_->workplaceLink()->RebuildStructure(window);
}

WorkplaceNode *TMainForm::AddDocumentToWorkplace(const QString &path)
{
    return workplace_->AddDocumentToWorkplace(path);
}

void TMainForm::ReleaseDocumentNode(TMyForm *window)
{
    // The window lets go of its node first, so that removing the node does
    // not count the window as left without one.
    WorkplaceNode *node = window->node();
    window->setNode(nullptr);
    workplace_->ReleaseDocumentNode(node);
}

bool TMainForm::OpenProject(const QString &path)
{
    return workplace_->OpenProject(path);
}

QString TMainForm::MainFileOf(const QString &path) const
{
    return workplace_->MainFileOf(path);
}

QString TMainForm::structureCommandsFile() const
{
    // The structure commands are read from Struct.txt in the user folder.
    return UserDir + QStringLiteral("/Struct.txt");
}

QIcon TMainForm::documentIcon(const QString &path) const
{
    // Gives an empty icon until setWorkplaceIcons has created icons_.
    return icons_ ? icons_->icon(workplace_->ImageIndexForExtension(path)) : QIcon();
}
