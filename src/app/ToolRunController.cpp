#include "app/ToolRunController.h"

#include "app/CommandRegistry.h"
#include "app/ErrorListController.h"
#include "app/OutputPane.h"
#include "app/PdfController.h"
#include "app/TMainForm.h"
#include "app/WorkplacePane.h"
#include "base/SettingsStore.h"
#include "editor/Document.h"
#include "editor/DocumentManager.h"
#include "editor/TMDIChild.h"
#include "runner/CommandLine.h"
#include "runner/ProgramRun.h"
#include "runner/TeXMenuBuilder.h"

#include <QMdiArea>

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

ToolRunController::ToolRunController(TMainForm *form, QMenu *mnuTeX, ErrorListController *errorList)
    : QObject(form), form_(form), errorList_(errorList), run_(new ProgramRun(this))
{
    toolbar_ = new QToolBar(tr("TeX"), form);
    toolbar_->setObjectName(QStringLiteral("ToolbarTex"));
    form->addToolBar(Qt::TopToolBarArea, toolbar_);
    menuBuilder_ = new TeXMenuBuilder(mnuTeX, toolbar_, form, this);
    if (QMenu *popup = form->editorPopup())
        menuBuilder_->setShortcutMenu(popup->findChild<QMenu *>(QStringLiteral("texShortcuts")));
    connect(menuBuilder_, &TeXMenuBuilder::programChosen, this, &ToolRunController::RunProgram);
    connect(run_, &ProgramRun::statusText, form, &TMainForm::ShowStatusText);
    connect(run_, &ProgramRun::errorBox, this, [this](const QString &text) {
        QMessageBox::critical(form_, tr("Error"), text);
    });
    connect(run_, &ProgramRun::outputReceived, this, &ToolRunController::appendOutput);
    connect(run_, &ProgramRun::finished, this, &ToolRunController::runFinished);
    // What is typed into the output goes to the running program as well.
    form->outputPane()->MemoSTDOUT()->installEventFilter(this);
    form->outputPane()->MemoLog()->installEventFilter(this);
}

void ToolRunController::loadPrograms(const QString &programDir)
{
    LoadProgramList(programs_, SettingsStore());
    menuBuilder_->loadIcons(ProgramIconFiles(programDir));
    rebuildPrograms();
}

QList<QIcon> ToolRunController::reloadIcons(const QString &programDir)
{
    menuBuilder_->loadIcons(ProgramIconFiles(programDir));
    return menuBuilder_->icons();
}

void ToolRunController::rebuildPrograms()
{
    CommandRegistry *commands = form_->commands();
    const QList<QAction *> actions = menuBuilder_->BuildProgramActions(programs_);
    for (QAction *action : actions)
        commands->adopt(action, CommandRules::always);
    // The captions stay as the toolbar customisation set them.
    menuBuilder_->BuildTeXMenu(toolbar_->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    commands->updateContext([&actions](CommandContext &context) { context.texPrograms = !actions.isEmpty(); });
}

void ToolRunController::lockDuringRuns()
{
    // The output pane's text stays usable, so that input can be typed.
    OutputPane *pane = form_->outputPane();
    QList<QWidget *> widgets = { form_->menuBar(), form_->workplacePane(), form_->documentArea(),
        form_->documentTabs(), pane->TabSet1(), pane->Button1() };
    const QList<QToolBar *> toolbars = form_->findChildren<QToolBar *>();
    for (QToolBar *toolbar : toolbars)
        widgets.append(toolbar);
    for (QWidget *widget : widgets)
        if (widget)
            form_->commands()->adopt(widget, CommandRules::always);
}

QString ToolRunController::LastTarget() const
{
    return run_->LastTarget();
}

bool ToolRunController::isRunning() const
{
    return run_->isRunning();
}

void ToolRunController::RunProgram(int slot)
{
    DocumentManager *documents = form_->documents();
    TMyForm *active = documents->activeDocument();
    if (!active || run_->isRunning() || !ProgramList::isSlot(slot))
        return;
    if (active->isModified() && !documents->SaveDocument(active))
        return; // not saved (a new document whose name was not given)
    const TCustomEntry &entry = programs_.entry(slot);
    RunRequest request;
    request.activeFile = active->MyFilename();
    auto *tex = qobject_cast<TMDIChild *>(active);
    request.activeIsTeX = tex != nullptr;
    request.currentRow = tex ? tex->document()->row() : 0;
    request.mainFile = form_->MainFileOf(request.activeFile);
    const RunTarget target = ChooseRunTarget(request, entry.ForceCurrent);
    if (target.mainFileChosen) {
        const QList<TMyForm *> windows = documents->documents();
        for (TMyForm *window : windows)
            if (window->isModified())
                documents->SaveDocument(window);
    }

    // The internal viewer starts no program: the PDF pane shows the file.
    const ExpandedCommand expanded = ExpandCommandLine(entry.Command, target.baseName, target.lineNumber);
    const QString internalPdf = InternalPdfFile(expanded.command, target.folder);
    if (!internalPdf.isEmpty()) {
        form_->pdf()->view(internalPdf);
        return;
    }

    OutputPane *pane = form_->outputPane();
    pane->MemoSTDOUT()->clear();
    pane->MemoLog()->clear();
    pane->MemoLog()->setToolTip(QString());
    setRunning(true);
    if (run_->run(entry, target)) {
        form_->showOutputPane();
        pane->TabSet1()->setCurrentIndex(0);
        errorList_->noLog();
        pane->MemoSTDOUT()->setFocus();
    }
}

QIcon ToolRunController::internalViewerIcon() const
{
    for (const int slot : programs_.order) {
        const TCustomEntry &entry = programs_.entry(slot);
        if (entry.Command.trimmed().startsWith(QLatin1String(InternalPdfViewer)))
            return menuBuilder_->icon(entry.Icon);
    }
    return {};
}

void ToolRunController::appendOutput(const QString &text)
{
    QPlainTextEdit *memo = form_->outputPane()->MemoSTDOUT();
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(text);
    memo->moveCursor(QTextCursor::End);
    memo->ensureCursorVisible();
}

void ToolRunController::runFinished(const RunOutcome &outcome)
{
    setRunning(false);
    form_->documents()->UpdateMenuItems();
    errorList_->updateLogCommands(); // the run may have written the first log
    form_->pdf()->runFinished(run_->LastTarget(), outcome);
    if (!outcome.process.console)
        return;
    OutputPane *pane = form_->outputPane();
    if (outcome.logPath.isEmpty())
        errorList_->noLog();
    else
        errorList_->loadAndScan(outcome.logPath);
    switch (ChooseOutputView(int(errorList_->entries().size()), pane->MemoSTDOUT()->blockCount())) {
    case OutputView::ErrorsTab:
        pane->TabSet1()->setCurrentIndex(2);
        break;
    case OutputView::HidePane:
        form_->hideOutputPane();
        break;
    case OutputView::ShellTab:
        pane->TabSet1()->setCurrentIndex(0);
        break;
    }
}

void ToolRunController::setRunning(bool running)
{
    form_->commands()->updateContext([running](CommandContext &context) { context.toolRunning = running; });
}

bool ToolRunController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && run_->isRunning()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            run_->process().write(QStringLiteral("\r"));
        else if (!key->text().isEmpty())
            run_->process().write(key->text());
    }
    return QObject::eventFilter(watched, event);
}
