#include "editor/DocumentManager.h"

#include "base/ActionIds.h"
#include "base/Options.h"
#include "base/TLog.h"
#include "base/TextHelpers.h"
#include "editor/DocumentHost.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "editor/WorkplaceLink.h"
#include "workplace/Workplace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString noName = QStringLiteral("NONAME");
const QString fileFilter = QStringLiteral("All files (*)"
                                          ";;TeX files (*.tex *.TEX *.sty *.STY *.doc *.DOC *.bib *.BIB *.tvp *.TVP "
                                          "*.tvm *.TVM)");

QString upperExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

DocumentManager::Dialogs defaultDialogs()
{
    DocumentManager::Dialogs d;
    d.openFileName = [](const QString &dir) {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open file"), dir, fileFilter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectNameFilter(QStringLiteral("TeX files (*.tex *.TEX *.sty *.STY *.doc *.DOC *.bib *.BIB *.tvp "
                                               "*.TVP *.tvm *.TVM)"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.saveFileName = [](const QString &dir) {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Save"), dir, fileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is our own, after the extension is added.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.question = &DocumentManager::askQuestion;
    d.error = [](const QString &text) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), text);
    };
    d.information = [](const QString &text) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Information"), text);
    };
    return d;
}

} // namespace

DocumentManager::Dialogs::Answer DocumentManager::askQuestion(const QString &text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Confirm"), text, buttons)) {
    case QMessageBox::Yes:
        return Dialogs::Yes;
    case QMessageBox::No:
        return Dialogs::No;
    default:
        return withCancel ? Dialogs::Cancel : Dialogs::No;
    }
}

DocumentManager::DocumentManager(DocumentHost *host, QObject *parent)
    : QObject(parent), host_(host), dialogs_(defaultDialogs()), link_(new WorkplaceLink(host, this))
{
    connect(host_->documentTabs(), &QTabBar::currentChanged, this, &DocumentManager::TabControl1Change);
    connect(host_->documentArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (auto *form = qobject_cast<TMyForm *>(window))
            formActivate(form);
        UpdateMenuItems();
        Q_EMIT activeDocumentChanged();
    });
}

QString DocumentManager::tabText(const QString &path)
{
    return QFileInfo(path).fileName();
}

QList<TMyForm *> DocumentManager::documents() const
{
    QList<TMyForm *> list;
    const QList<QMdiSubWindow *> windows = host_->documentArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (auto *form = qobject_cast<TMyForm *>(*it); form && !form->MyFilename().isEmpty())
            list.append(form);
    return list;
}

TMyForm *DocumentManager::activeDocument() const
{
    return qobject_cast<TMyForm *>(host_->documentArea()->activeSubWindow());
}

TMyForm *DocumentManager::FindDocument(const QString &path) const
{
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->MyFilename().compare(path, Qt::CaseInsensitive) == 0)
            return window;
    return nullptr;
}

TMyForm *DocumentManager::FindDocumentByTab(int index) const
{
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->tabIndex == index)
            return window;
    return nullptr;
}

TMyForm *DocumentManager::CreateMDIChild(const QString &path, Placement placement)
{
    LogStep(QStringLiteral("Creating MDI Child for ") + path);
    TMyForm *result = nullptr;
    const bool untitled = path.contains(noName);
    // An open document matches ignoring case even where the file system
    // does not, so it is activated rather than reported missing.
    if (!untitled && !QFileInfo(path).isFile() && !FindDocument(path)) {
        dialogs_.error(QStringLiteral("File ") + path + QStringLiteral(" does not exist."));
        LogStep(QStringLiteral("Finished CreateMDIChild."));
        return nullptr;
    }
    const QString extension = upperExtension(path);
    if (extension == QLatin1String(".TVX")) {
        dialogs_.information(QStringLiteral("TVX-files are no longer needed in this version of Tavrel. They can be "
                                            "deleted."));
        return nullptr;
    }
    bool opened = false;
    if (extension == QLatin1String(".TVP")) {
        LogStep(QStringLiteral("  open project..."));
        opened = host_->OpenProject(path);
    }
    if (!opened) {
        LogStep(QStringLiteral("  open other file..."));
        LogStep(QStringLiteral("  add to project pane..."));
        TMyForm *open = FindDocument(path);
        const bool later =
            !open && !untitled && placement == Placement::AfterOutlines && link_->placeLater(path);
        // An open document still waiting for its place gets it from the
        // outlines, not a project of its own.
        WorkplaceNode *node = later || (open && !open->node) ? nullptr : host_->AddDocumentToWorkplace(path);
        if (open) {
            selectTab(open);
            return open;
        }
        LogStep(QStringLiteral("  create it..."));
        result = createTextWindow(path, node);
        if (later && result)
            link_->placeWhenOutlinesRead(result);
        LogStep(QStringLiteral("  get edit window..."));
    }
    if (!untitled && QFileInfo(path).isFile()) {
        LogStep(QStringLiteral("  register file..."));
        host_->RegisterFile(path);
        LogStep(QStringLiteral("  OnFileOpen..."));
        Q_EMIT documentOpened(path);
    }
    LogStep(QStringLiteral("Finished CreateMDIChild."));
    return result;
}

TMDIChild *DocumentManager::createTextWindow(const QString &path, WorkplaceNode *node)
{
    auto *window = new TMDIChild(host_->documentArea(), path, node);
    LogStep(QStringLiteral("MDIChild.FormCreate."));
    window->loading = true;
    window->creating = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host_->ShowStatusText(QStringLiteral("Reading file..."));
    // Whatever fails below, the cursor, the status text and the flags are
    // put right before the error goes on.
    struct Restore
    {
        TMDIChild *window;
        DocumentHost *host;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            host->ShowStatusText(QString());
            window->loading = false;
            window->creating = false;
        }
    } restore{window, host_};

    EditorAdapter *editor = window->MainEdit;
    const bool wrap = host_->wordWrap();
    editor->setWordWrap(wrap);
    LogStep(QStringLiteral("  WordWrap=") + (wrap ? QStringLiteral("True") : QStringLiteral("False")));
    const Options &options = host_->options();
    window->AutoSaveTimer->setInterval(options.autoSaveMs());

    const QString extension = upperExtension(path);
    if (!path.contains(noName)) {
        if (extension == QLatin1String(".BIB"))
            editor->setWordWrap(false);
        if (QFileInfo::exists(path)) {
            if (extension == QLatin1String(".TEX")) {
                host_->ShowStatusText(QStringLiteral("Removing soft Linebreaks..."));
                LogStep(QStringLiteral("  Removing soft linebreaks..."));
            }
            QString error;
            if (!window->loadFile(error)) {
                LogError(QStringLiteral("CreateMDIChild: ") + path + QStringLiteral(": ") + error);
                dialogs_.error(QStringLiteral("Error reading ") + path + QStringLiteral("!\n") + error);
                delete window;
                return nullptr;
            }
        }
        if (extension == QLatin1String(".TVM"))
            editor->setWordWrap(false);
    }
    window->setWindowTitle(path);
    LogStep(QStringLiteral("  OpenFilename=") + path);
    editor->setModified(false);

    connect(window, &TMDIChild::closeRequested, this, &DocumentManager::formClose);
    connect(editor, &EditorAdapter::textChanged, this, [this, window] { MainEditChange(window, false); });
    connect(editor, &EditorAdapter::caretMoved, this, [this, window] { MainEditChange(window, true); });
    connect(editor, &EditorAdapter::modificationChanged, this, [this, window] { UpdateModified(window); });
    connect(editor, &EditorAdapter::insertModeChanged, this, [this, window] { MainEditChange(window, true); });
    connect(editor, &EditorAdapter::mouseReleased, this, [this, window] {
        ShowRow(window, window->MainEdit->caretRow());
        Q_EMIT editorTouched();
    });
    connect(window->AutoSaveTimer, &QTimer::timeout, this, [this, window] { autoSaveTimerTimer(window); });
    connect(window, &QMdiSubWindow::windowStateChanged, this, &DocumentManager::activeDocumentChanged);

    LogStep(QStringLiteral("  Creating tabs..."));
    window->creating = false;
    {
        const QSignalBlocker block(host_->documentTabs());
        window->tabIndex = host_->documentTabs()->addTab(host_->documentIcon(path), tabText(path));
        host_->documentTabs()->setTabToolTip(window->tabIndex, path);
        host_->documentTabs()->setVisible(true);
    }
    window->showMaximized();
    host_->documentArea()->setActiveSubWindow(window);
    UpdateModified(window);
    ShowRow(window, 1);
    window->AutoSaveTimer->setSingleShot(false);
    if (options.autoSave)
        window->AutoSaveTimer->start();
    editor->setFocus();
    link_->attachWindow(window);
    if (extension == QLatin1String(".TEX") && options.scanStructure) {
        LogStep(QStringLiteral("  Scanning structure..."));
        link_->RebuildStructure(window);
    }
    LogStep(QStringLiteral("Finished."));
    return window;
}

void DocumentManager::selectTab(TMyForm *window)
{
    if (window->tabIndex >= 0 && host_->documentTabs()->currentIndex() != window->tabIndex)
        host_->documentTabs()->setCurrentIndex(window->tabIndex);
    else
        TabControl1Change(window->tabIndex);
}

void DocumentManager::TabControl1Change(int index)
{
    if (switchingTab_)
        return;
    if (TMyForm *window = FindDocumentByTab(index)) {
        switchingTab_ = true;
        window->show();
        host_->documentArea()->setActiveSubWindow(window);
        switchingTab_ = false;
    }
}

void DocumentManager::formActivate(TMyForm *window)
{
    LogStep(QStringLiteral("MDIChild.FormActivate"));
    UpdateModified(window);
    if (auto *child = qobject_cast<TMDIChild *>(window)) {
        host_->statusPanel(3)->setText(child->insertModeText);
        ShowRow(child, child->MainEdit->caretRow());
    }
    LogStep(QStringLiteral("Finished."));
}

void DocumentManager::MainEditChange(TMDIChild *window, bool caretOnly)
{
    if (window->loading)
        return;
    ShowRow(window, window->MainEdit->caretRow());
    if (!caretOnly)
        Q_EMIT editorTouched();
    if (!caretOnly)
        UpdateModified(window);
    link_->caretMoved(window);
    window->insertModeText = window->MainEdit->insertMode() ? QStringLiteral("INS") : QStringLiteral("OVR");
    if (window == activeDocument())
        host_->statusPanel(3)->setText(window->insertModeText);
    UpdateMenuItems();
}

void DocumentManager::UpdateModified(TMyForm *window)
{
    auto *child = qobject_cast<TMDIChild *>(window);
    if (!child)
        return;
    child->modified = child->MainEdit->isModified();
    if (child == activeDocument() || !activeDocument()) {
        host_->statusPanel(1)->setText(child->modified ? QStringLiteral("Modified") : QString());
        reportState();
    }
    if (!child->modified && host_->options().autoSave) {
        child->AutoSaveTimer->setInterval(host_->options().autoSaveMs());
        child->AutoSaveTimer->start();
    }
}

void DocumentManager::ShowRow(TMDIChild *window, int row)
{
    window->currentRow = row;
    if (window != activeDocument())
        return;
    QLabel *panel = host_->statusPanel(0);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setText(QStringLiteral(" Row: ") + QString::number(row));
    panel->update();
}

void DocumentManager::SetDocumentTabText(TMyForm *window, const QString &path)
{
    if (window->tabIndex >= 0) {
        host_->documentTabs()->setTabText(window->tabIndex, tabText(path));
        host_->documentTabs()->setTabIcon(window->tabIndex, host_->documentIcon(path));
        host_->documentTabs()->setTabToolTip(window->tabIndex, path);
    }
}

void DocumentManager::MakeBackup(const QString &path)
{
    if (!host_->options().backups || !QFileInfo::exists(path))
        return;
    const QString backup = path + QStringLiteral(".backup");
    QFile::remove(backup);
#ifdef Q_OS_UNIX
    // The save replaces the file with a new one (QSaveFile renames over
    // it), so a second name for the old file is its backup, made at once
    // instead of copying a big document. A symbolic link is copied: the
    // save writes through it to the file it names.
    if (!QFileInfo(path).isSymLink() && ::link(QFile::encodeName(path).constData(),
                                                QFile::encodeName(backup).constData()) == 0)
        return;
#endif
    QFile::copy(path, backup);
}

bool DocumentManager::WriteDocument(TMDIChild *window)
{
    return writeDocument(window, QString());
}

bool DocumentManager::writeDocument(TMDIChild *window, const QString &failureNote)
{
    const QString path = window->MyFilename();
    MakeBackup(path);
    const TextFile::Encoding before = window->format.encoding;
    const QByteArray bytes = window->fileBytes();
    QString error;
    if (!TextFile::write(path, bytes, error)) {
        LogError(QStringLiteral("WriteDocument: ") + path + QStringLiteral(": ") + error);
        dialogs_.error(QStringLiteral("Error writing ") + path + QStringLiteral("!\n") + error
                       + (failureNote.isEmpty() ? QString() : QLatin1Char('\n') + failureNote));
        return false;
    }
    if (window->format.encoding != before)
        dialogs_.information(QStringLiteral("The document holds characters that Latin-1 cannot store; ") + path
                             + QStringLiteral(" was saved as UTF-8."));
    host_->ShowStatusText(QStringLiteral("File saved successfully."));
    return true;
}

bool DocumentManager::SaveDocument(TMyForm *window)
{
    return saveDocument(window, QString()) == SaveOutcome::Saved;
}

SaveOutcome DocumentManager::saveDocument(TMyForm *window, const QString &failureNote)
{
    auto *child = qobject_cast<TMDIChild *>(window);
    if (!child)
        return SaveOutcome::Failed;
    if (child->MyFilename().contains(noName))
        return saveDocumentAs(child, failureNote);
    if (!writeDocument(child, failureNote))
        return SaveOutcome::Failed;
    child->MainEdit->setModified(false);
    UpdateModified(child);
    if (!host_->closing())
        link_->RebuildStructure(child);
    UpdateMenuItems();
    return SaveOutcome::Saved;
}

bool DocumentManager::SaveDocumentAs(TMDIChild *window)
{
    return saveDocumentAs(window, QString()) == SaveOutcome::Saved;
}

SaveOutcome DocumentManager::saveDocumentAs(TMDIChild *window, const QString &failureNote)
{
    QString name = dialogs_.saveFileName(host_->lastDir());
    if (name.isEmpty())
        return SaveOutcome::Declined;
    name = DefaultExtension(name, QStringLiteral(".tex"));
    if (QFileInfo::exists(name)
        && dialogs_.question(QStringLiteral("OK to overwrite %1?").arg(name), true) != Dialogs::Yes)
        return SaveOutcome::Declined;
    const QString oldName = window->MyFilename();
    window->setMyFilename(name);
    window->setWindowTitle(name);
    if (!writeDocument(window, failureNote)) {
        window->setMyFilename(oldName);
        window->setWindowTitle(oldName);
        return SaveOutcome::Failed;
    }
    // The node follows the new name only once the file is written, so a
    // failed write leaves the window where it was.
    host_->ReleaseDocumentNode(window);
    window->node = host_->AddDocumentToWorkplace(name);
    host_->setLastDir(QFileInfo(name).absolutePath());
    window->MainEdit->setModified(false);
    UpdateModified(window);
    host_->RegisterFile(name);
    SetDocumentTabText(window, name);
    link_->RebuildStructure(window);
    UpdateMenuItems();
    Q_EMIT activeDocumentChanged();
    return SaveOutcome::Saved;
}

// The one place where a close's "Save %s ?" is decided. Whatever closes the
// window learns how it ended through closeDocument.
void DocumentManager::formClose(TMDIChild *window, QCloseEvent *event)
{
    if (window->modified || window->MainEdit->isModified()) {
        switch (dialogs_.question(QStringLiteral("Save %1 ?").arg(window->MyFilename()), true)) {
        case Dialogs::Yes:
            // A failed save keeps the window with its text and changes; its
            // message says so. A cancelled choice of name closes it.
            if (saveDocument(window, QStringLiteral("The document stays open with its changes."))
                == SaveOutcome::Failed) {
                closeOutcome_ = CloseOutcome::SaveFailed;
                event->ignore();
                return;
            }
            break;
        case Dialogs::No:
            break;
        case Dialogs::Cancel:
            closeOutcome_ = CloseOutcome::Kept;
            event->ignore();
            return;
        }
    }
    closeOutcome_ = CloseOutcome::Closed;
    Q_EMIT documentClosed();
    link_->windowClosing(window);
    const int index = window->tabIndex;
    window->setMyFilename(QString());
    window->setWindowTitle(QString());
    window->AutoSaveTimer->stop();
    if (!window->creating && index >= 0) {
        if (host_->closing()) {
            pendingRemovals_.append({index, window->node});
        } else {
            removeTab(index);
            window->tabIndex = -1;
            host_->ReleaseDocumentNode(window);
            window->node = nullptr;
        }
    }
    host_->statusPanel(0)->clear();
    QTimer::singleShot(0, this, [this] {
        if (!activeDocument())
            host_->statusPanel(1)->clear();
        UpdateMenuItems();
        Q_EMIT activeDocumentChanged();
    });
}

void DocumentManager::removeTab(int index)
{
    {
        const QSignalBlocker block(host_->documentTabs());
        host_->documentTabs()->removeTab(index);
    }
    const QList<TMyForm *> others = documents();
    for (TMyForm *other : others)
        if (other->tabIndex > index)
            --other->tabIndex;
    for (PendingRemoval &pending : pendingRemovals_)
        if (pending.tab > index)
            --pending.tab;
    host_->documentTabs()->setVisible(host_->documentTabs()->count() > 0);
}

void DocumentManager::releaseClosedWindows()
{
    while (!pendingRemovals_.isEmpty()) {
        const PendingRemoval pending = pendingRemovals_.takeFirst();
        removeTab(pending.tab);
        // Releasing may remove nodes; forgetNode drops them from the rest.
        if (pending.node && host_->workplace())
            host_->workplace()->ReleaseDocumentNode(pending.node);
    }
    UpdateMenuItems();
    Q_EMIT activeDocumentChanged();
}

void DocumentManager::forgetNode(WorkplaceNode *node)
{
    for (PendingRemoval &pending : pendingRemovals_)
        if (pending.node == node)
            pending.node = nullptr;
}

void DocumentManager::autoSaveTimerTimer(TMDIChild *window)
{
    window->AutoSaveTimer->stop();
    const Options &options = host_->options();
    if (window->modified && options.autoSave)
        SaveDocument(window);
    window->AutoSaveTimer->setInterval(options.autoSaveMs());
    if (options.autoSave)
        window->AutoSaveTimer->start();
}

int DocumentManager::untitledNumber() const
{
    return int(documents().size()) + 1;
}

void DocumentManager::NewDocument()
{
    CreateMDIChild(noName + QString::number(untitledNumber()));
}

void DocumentManager::FileOpenItemClick()
{
    const QString file = dialogs_.openFileName(host_->lastDir());
    if (file.isEmpty())
        return;
    host_->setLastDir(QFileInfo(file).absolutePath());
    host_->RegisterFile(file);
    CreateMDIChild(file);
}

void DocumentManager::mnuFileCloseExecute()
{
    if (TMyForm *window = activeDocument())
        window->close();
}

CloseOutcome DocumentManager::closeDocument(TMyForm *window)
{
    closeOutcome_ = CloseOutcome::Closed;
    if (window->close())
        return CloseOutcome::Closed;
    // Refused without an answer of the user's: kept all the same.
    return closeOutcome_ == CloseOutcome::Closed ? CloseOutcome::Kept : closeOutcome_;
}

CloseOutcome DocumentManager::closeAll()
{
    QList<TMyForm *> windows = documents();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (const CloseOutcome outcome = closeDocument(*it); outcome != CloseOutcome::Closed)
            return outcome;
    return CloseOutcome::Closed;
}

void DocumentManager::btnCloseAllClick()
{
    if (dialogs_.question(QStringLiteral("Close all windows?"), false) != Dialogs::Yes)
        return;
    // A document whose save fails stops it all there.
    if (!host_->workplace()->closeAllProjects())
        return;
    // Windows without a node in the tree close as well.
    closeAll();
}

void DocumentManager::SaveallClick()
{
    host_->workplace()->saveChangedProjects();
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->isModified())
            SaveDocument(window);
}

void DocumentManager::editCommand(const char *id)
{
    auto *child = qobject_cast<TMDIChild *>(activeDocument());
    if (!child)
        return;
    EditorAdapter *editor = child->MainEdit;
    const QByteArray command(id);
    if (command == ActionIds::EditUndo)
        editor->undo();
    else if (command == ActionIds::EditRedo)
        editor->redo();
    else if (command == ActionIds::EditCut)
        editor->cut();
    else if (command == ActionIds::EditCopy)
        editor->copy();
    else if (command == ActionIds::EditPaste)
        editor->paste();
    else if (command == ActionIds::EditSelectAll)
        editor->selectAll();
    UpdateModified(child);
    UpdateMenuItems();
}

void DocumentManager::setWordWrap(bool on)
{
    if (auto *child = qobject_cast<TMDIChild *>(activeDocument()))
        child->MainEdit->setWordWrap(on);
}

void DocumentManager::goToLine(int line)
{
    auto *child = qobject_cast<TMDIChild *>(activeDocument());
    if (!child)
        return;
    const int row = qBound(1, line, child->MainEdit->lineCount());
    child->MainEdit->setCaretRow(row);
    ShowRow(child, row);
    child->MainEdit->setFocus();
}

void DocumentManager::UpdateMenuItems()
{
    TMyForm *active = activeDocument();
    if (active && !active->MyFilename().isEmpty() && active->tabIndex >= 0
        && host_->documentTabs()->currentIndex() != active->tabIndex) {
        const QSignalBlocker block(host_->documentTabs());
        host_->documentTabs()->setCurrentIndex(active->tabIndex);
    }
    if (documents().isEmpty())
        host_->statusPanel(3)->clear();
    reportState();
}

DocumentState DocumentManager::state() const
{
    DocumentState state;
    state.openDocuments = int(documents().size());
    TMyForm *active = activeDocument();
    if (!active || active->MyFilename().isEmpty())
        return state; // none, or one on its way out
    state.modified = active->isModified();
    auto *text = qobject_cast<TMDIChild *>(active);
    if (!text) {
        state.kind = DocumentKind::Bib;
        return state;
    }
    state.kind = upperExtension(active->MyFilename()) == QLatin1String(".TEX") ? DocumentKind::TeX
                                                                               : DocumentKind::OtherText;
    const EditorAdapter *editor = text->MainEdit;
    state.hasSelection = editor->selectionLength() > 0;
    state.canUndo = editor->canUndo();
    state.canRedo = editor->canRedo();
    state.canPaste = editor->canPaste();
    return state;
}

void DocumentManager::reportState()
{
    Q_EMIT stateChanged(state());
}
