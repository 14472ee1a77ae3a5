// The main window's part of the workplace tree: the Project menu and the
// tree's pop-up menu, the dialogs of the project commands, double-clicks
// on nodes and the operations document windows call.
#include "ActionIds.h"
#include "DocumentManager.h"
#include "EditorAdapter.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "Workplace.h"
#include "WorkplaceIcons.h"
#include "WorkplaceLink.h"
#include "WorkplacePane.h"
#include "WorkplaceTreeView.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

Workplace::Dialogs workplaceDialogs(TMainForm *form)
{
    Workplace::Dialogs d;
    d.error = [](const QString &text) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), text);
    };
    d.question = [](const QString &text, bool withCancel) {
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
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Save project"), dir,
                           QStringLiteral("Tavrel projects (*.TVP *.tvp)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // our own question, after the extension is added
        dialog.selectFile(name);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.addFileName = [form](const QString &) {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Add file to project"), form->LastDir,
                           QStringLiteral("All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return d;
}

} // namespace

void TMainForm::createWorkplace()
{
    workplace_ = new Workplace(documents_->workplaceLink(), this);
    workplace_->dialogs() = workplaceDialogs(this);
    documents_->workplaceLink()->setWorkplace(workplace_);
    WorkplaceTreeView *tree = CoolBar2->TreeView1;
    tree->setWorkplaceModel(workplace_->model());
    connect(workplace_, &Workplace::statusMessage, this, &TMainForm::ShowStatusText);
    connect(workplace_, &Workplace::fileRegistered, this, &TMainForm::RegisterFile);
    connect(workplace_, &Workplace::lastDirChanged, this, [this](const QString &dir) { LastDir = dir; });
    connect(workplace_, &Workplace::paneWanted, this, [this] {
        if (!CoolBar2->autoHide())
            CoolBar2->setShown(true);
    });
    connect(workplace_, &Workplace::menusChanged, documents_, &DocumentManager::UpdateMenuItems);
    connect(workplace_, &Workplace::selectRequested, tree, &WorkplaceTreeView::selectNode);
    connect(tree, &WorkplaceTreeView::nodeDoubleClicked, this, &TMainForm::TreeView1DblClick);
    connect(tree, &WorkplaceTreeView::popupRequested, this, [this](WorkplaceNode *node, const QPoint &at) {
        updateProjectActions(node);
        AdvPopupWorkplace->popup(at);
    });
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateProjectActions(CoolBar2->TreeView1->selectedNode()); });
}

void TMainForm::setWorkplaceIcons()
{
    icons_ = std::make_unique<WorkplaceIcons>(workplace_, ProgramDir + QStringLiteral("/Bitmaps"));
    workplace_->model()->setDecoration([this](int image) { return QVariant(icons_->icon(image)); });
}

void TMainForm::createProjectMenu(QMenuBar *bar)
{
    QMenu *project = bar->addMenu(QStringLiteral("&Project"));
    project->setObjectName(QLatin1String(ActionIds::MenuProject));
    AdvPopupWorkplace = new QMenu(this);
    AdvPopupWorkplace->setObjectName(QStringLiteral("AdvPopupWorkplace"));
    const auto selected = [this] { return CoolBar2->TreeView1->selectedNode(); };
    struct Command
    {
        const char *id;
        QString caption;
        QString hint;
        std::function<void()> run;
        bool inMenu;
    };
    const Command commands[] = {
        {ActionIds::ProjectSave, QStringLiteral("Sa&ve Project"), QStringLiteral("Save the project."),
         [this, selected] { workplace_->SaveProject(selected()); }, true},
        {ActionIds::ProjectSaveAs, QStringLiteral("Save Pro&ject As"),
         QStringLiteral("Save the project under a different name."),
         [this, selected] { workplace_->SaveProjectAs(selected()); }, true},
        {ActionIds::ProjectClose, QStringLiteral("Close &Project"), QStringLiteral("Close the project."),
         [this, selected] { workplace_->CloseProject(Workplace::ProjectOf(selected())); }, true},
        {ActionIds::ProjectCleanup, QStringLiteral("Cl&eanup Project"),
         QStringLiteral("Cleanup temporary files for the current project."), nullptr, true},
        {ActionIds::ProjectAdd, QStringLiteral("Add &File..."), QStringLiteral("Add File To Project."),
         [this, selected] { workplace_->AddFile(selected()); }, true},
        {ActionIds::ProjectRemove, QStringLiteral("&Remove File"), QStringLiteral("Remove File From Project."),
         [this, selected] { workplace_->RemoveFile(selected()); }, true},
        {ActionIds::ProjectMain, QStringLiteral("Set &Main File"), QStringLiteral("Set Main File For Project."),
         [this, selected] { workplace_->SetMainFile(selected()); }, true},
        {ActionIds::ProjectNewBib, QStringLiteral("&New BIB Item"), QStringLiteral("Create a new BIB item in this category."),
         nullptr, false},
        {ActionIds::ProjectDelBib, QStringLiteral("&Delete BIB Item"), QStringLiteral("Delete the selected BIB item."),
         nullptr, false},
    };
    for (const Command &command : commands) {
        auto *action = new QAction(command.caption, this);
        action->setObjectName(QLatin1String(command.id));
        action->setStatusTip(command.hint);
        action->setToolTip(command.hint);
        if (command.run)
            connect(action, &QAction::triggered, this, command.run);
        else
            action->setEnabled(false); // its command comes with the cleanup and the BIB window
        if (command.inMenu)
            project->addAction(action);
        AdvPopupWorkplace->addAction(action);
    }
    updateProjectActions(nullptr);
}

void TMainForm::updateProjectActions(WorkplaceNode *node)
{
    const Workplace::Offers offers = workplace_->offersFor(node);
    for (const char *id : {ActionIds::ProjectAdd, ActionIds::ProjectClose, ActionIds::ProjectSave,
                           ActionIds::ProjectSaveAs, ActionIds::ProjectCleanup})
        action(id)->setVisible(offers.projectCommands);
    action(ActionIds::ProjectRemove)->setVisible(offers.fileCommands);
    action(ActionIds::ProjectMain)->setVisible(offers.fileCommands);
    action(ActionIds::ProjectNewBib)->setVisible(offers.newBibItem);
    action(ActionIds::ProjectDelBib)->setVisible(offers.deleteBibItem);
}

void TMainForm::TreeView1DblClick(WorkplaceNode *node)
{
    if (!node || node->isRoot())
        return;
    if (node->data.Kind == nkFile) {
        if (TMyForm *open = documents_->FindDocument(node->data.FileName);
            open && open->MyFilename() == node->data.FileName)
            documents_->activateDocument(open);
        else
            CreateMDIChild(node->data.FileName);
        return;
    }
    if (node->data.Kind != nkSection)
        return;
    WorkplaceNode *fileNode = node->parent();
    while (fileNode && !fileNode->isRoot() && fileNode->data.Kind != nkFile)
        fileNode = fileNode->parent();
    if (!fileNode || fileNode->isRoot())
        return;
    auto *window = qobject_cast<TMDIChild *>(documents_->FindDocument(fileNode->data.FileName));
    if (!window)
        return;
    documents_->activateDocument(window);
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
    WorkplaceNode *node = std::exchange(window->node, nullptr);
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
    return UserDir + QStringLiteral("/Struct.txt");
}

QIcon TMainForm::documentIcon(const QString &path) const
{
    return icons_ ? icons_->icon(workplace_->ImageIndexForExtension(path)) : QIcon();
}
