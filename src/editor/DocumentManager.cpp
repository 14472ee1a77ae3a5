#include "editor/DocumentManager.h"

#include "base/ActionIds.h"
#include "base/Options.h"
#include "base/TLog.h"
#include "base/TextHelpers.h"
#include "editor/Document.h"
#include "editor/DocumentHost.h"
#include "editor/EditorAdapter.h"
#include "editor/FileWatch.h"
#include "editor/RecoveryKeeper.h"
#include "editor/TMDIChild.h"
#include "editor/TextFile.h"
#include "editor/TypingAids.h"
#include "editor/WorkplaceLink.h"
#include "platform/FileNames.h"
#include "workplace/Workplace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

QString texFilesFilter()
{
    return DocumentManager::tr("TeX files (*.tex *.TEX *.sty *.STY *.doc *.DOC *.bib *.BIB *.tvp *.TVP *.tvm *.TVM)");
}

QString fileFilters()
{
    return DocumentManager::tr("All files (*)") + QStringLiteral(";;") + texFilesFilter();
}

DocumentManager::Dialogs defaultDialogs()
{
    DocumentManager::Dialogs d;
    d.openFileName = [](const QString &dir) {
        QFileDialog dialog(QApplication::activeWindow(), DocumentManager::tr("Open file"), dir, fileFilters());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectNameFilter(texFilesFilter());
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.saveFileName = [](const QString &dir) {
        QFileDialog dialog(QApplication::activeWindow(), DocumentManager::tr("Save"), dir, fileFilters());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is our own, after the extension is added.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.question = &DocumentManager::askQuestion;
    d.error = [](const QString &text) {
        QMessageBox::critical(QApplication::activeWindow(), DocumentManager::tr("Error"), text);
    };
    d.information = [](const QString &text) {
        QMessageBox::information(QApplication::activeWindow(), DocumentManager::tr("Information"), text);
    };
    return d;
}

} // namespace

DocumentManager::Dialogs::Answer DocumentManager::askQuestion(const QString &text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(QApplication::activeWindow(), tr("Confirm"), text, buttons)) {
    case QMessageBox::Yes:
        return Dialogs::Yes;
    case QMessageBox::No:
        return Dialogs::No;
    default:
        return withCancel ? Dialogs::Cancel : Dialogs::No;
    }
}

DocumentManager::DocumentManager(DocumentHost *host, QObject *parent)
    : QObject(parent), host_(host), dialogs_(defaultDialogs()), link_(new WorkplaceLink(host, this)),
      fileWatch_(new FileWatch(this))
{
    connect(fileWatch_, &FileWatch::changedOnDisk, this, &DocumentManager::changedOnDisk);
    connect(host_->documentTabs(), &QTabBar::currentChanged, this, &DocumentManager::TabControl1Change);
    connect(host_->documentArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (auto *form = qobject_cast<TMyForm *>(window))
            formActivate(form);
        for (const ViewTab &view : std::as_const(views_))
            if (view.window == window && host_->documentTabs()->currentIndex() != view.tab) {
                const QSignalBlocker block(host_->documentTabs());
                host_->documentTabs()->setCurrentIndex(view.tab);
            }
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
    // An untitled document's name is no path.
    const QString wanted = Document::isUntitledName(path) ? path : FileNames::clean(path);
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (FileNames::same(window->MyFilename(), wanted))
            return window;
    return nullptr;
}

TMyForm *DocumentManager::FindDocumentByTab(int index) const
{
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->tabIndex() == index)
            return window;
    return nullptr;
}

TMyForm *DocumentManager::CreateMDIChild(const QString &name, Placement placement)
{
    LogStep(QStringLiteral("Creating MDI Child for ") + name);
    TMyForm *result = nullptr;
    const bool untitled = Document::isUntitledName(name);
    // One file has one name here, whatever way it was named: a relative
    // or unclean name would open it a second time.
    const QString path = untitled ? name : FileNames::clean(name);
    // An open document whose file is gone is activated rather than reported
    // missing.
    if (!untitled && !QFileInfo(path).isFile() && !FindDocument(path)) {
        dialogs_.error(tr("File %1 does not exist.").arg(path));
        LogStep(QStringLiteral("Finished CreateMDIChild."));
        return nullptr;
    }
    const QString extension = Document::upperExtensionOf(path);
    if (extension == QLatin1String(".TVX")) {
        dialogs_.information(tr("TVX-files are no longer needed in this version of Tavrel. They can be deleted."));
        return nullptr;
    }
    bool opened = false;
    if (extension == QLatin1String(".TVP")) {
        LogStep(QStringLiteral("  open project..."));
        opened = host_->OpenProject(path);
    }
    if (!opened && extension == QLatin1String(".BIB") && host_->options().useBibEdit) {
        LogStep(QStringLiteral("  open BIB file..."));
        LogStep(QStringLiteral("  add to project pane..."));
        TMyForm *open = FindDocument(path);
        WorkplaceNode *node = open && !open->node() ? nullptr : host_->AddDocumentToWorkplace(path);
        if (open) {
            selectTab(open);
            return open;
        }
        if ((result = host_->createBibWindow(path, node))) {
            adoptWindow(result);
            opened = true;
        }
    }
    if (!opened) {
        LogStep(QStringLiteral("  open other file..."));
        LogStep(QStringLiteral("  add to project pane..."));
        TMyForm *open = FindDocument(path);
        const bool later = !open && !untitled && placement == Placement::AfterOutlines && link_->placeLater(path);
        // An open document still waiting for its place gets it from the
        // outlines, not a project of its own.
        WorkplaceNode *node = later || (open && !open->node()) ? nullptr : host_->AddDocumentToWorkplace(path);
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

// Macro modules are VBScript; every other file is TeX.
static EditorAdapter::Highlighting highlightingOf(const QString &upperExtension)
{
    return upperExtension == QLatin1String(".TVM") ? EditorAdapter::Highlighting::VBScript
                                                   : EditorAdapter::Highlighting::TeX;
}

TMDIChild *DocumentManager::createTextWindow(const QString &path, WorkplaceNode *node)
{
    auto *window = new TMDIChild(host_->documentArea(), path, node);
    Document *document = window->document();
    LogStep(QStringLiteral("MDIChild.FormCreate."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host_->ShowStatusText(tr("Reading file..."));
    // Whatever fails below, the cursor and the status text are put right
    // before the error goes on.
    struct Restore {
        DocumentHost *host;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            host->ShowStatusText(QString());
        }
    } restore { host_ };

    EditorAdapter *editor = window->MainEdit;
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, window, [this, editor](const QPoint &at) {
        if (QMenu *menu = host_->editorContextMenu())
            menu->popup(editor->mapToGlobal(at));
    });
    if (typingAids_)
        typingAids_->attach(editor);
    const bool wrap = host_->wordWrap();
    editor->setWordWrap(wrap);
    LogStep(QStringLiteral("  WordWrap=") + (wrap ? QStringLiteral("True") : QStringLiteral("False")));
    const Options &options = host_->options();

    const QString extension = document->upperExtension();
    // Chosen before the text comes in, so it is styled only as it is shown.
    editor->setTeXLooks(teXLooks_);
    editor->setHighlighting(highlightingOf(extension));
    if (!document->isUntitled()) {
        if (extension == QLatin1String(".BIB"))
            editor->setWordWrap(false);
        if (QFileInfo::exists(path)) {
            if (extension == QLatin1String(".TEX")) {
                host_->ShowStatusText(tr("Removing soft Linebreaks..."));
                LogStep(QStringLiteral("  Removing soft linebreaks..."));
            }
            QString error;
            if (!document->load(error)) {
                LogError(QStringLiteral("CreateMDIChild: ") + path + QStringLiteral(": ") + error);
                dialogs_.error(tr("Error reading %1!").arg(path) + QLatin1Char('\n') + error);
                delete window;
                return nullptr;
            }
        }
        if (extension == QLatin1String(".TVM"))
            editor->setWordWrap(false);
    }
    LogStep(QStringLiteral("  OpenFilename=") + path);
    document->setModified(false);

    connect(window, &TMDIChild::closeRequested, this, &DocumentManager::formClose);
    connect(editor, &EditorAdapter::textChanged, this, [this, window] { MainEditChange(window, false); });
    connect(editor, &EditorAdapter::caretMoved, this, [this, window] { MainEditChange(window, true); });
    connect(editor, &EditorAdapter::insertModeChanged, this, [this, window] { MainEditChange(window, true); });
    connect(editor, &EditorAdapter::mouseReleased, this, [this, window] {
        ShowRow(window, window->MainEdit->caretRow());
        Q_EMIT editorTouched();
    });
    connect(document, &Document::modifiedChanged, this, [this, window] { UpdateModified(window); });
    connect(document, &Document::pathChanged, this, [this, window](const QString &name) {
        if (name.isEmpty())
            return;
        SetDocumentTabText(window, name);
        // Saved as a macro module, or from one as something else.
        window->MainEdit->setHighlighting(highlightingOf(Document::upperExtensionOf(name)));
    });
    connect(document, &Document::autoSaveDue, this, [this, window] { autoSaveTimerTimer(window); });
    connect(window, &QMdiSubWindow::windowStateChanged, this, &DocumentManager::activeDocumentChanged);

    LogStep(QStringLiteral("  Creating tabs..."));
    {
        const QSignalBlocker block(host_->documentTabs());
        window->setTabIndex(host_->documentTabs()->addTab(host_->documentIcon(path), tabText(path)));
        host_->documentTabs()->setTabToolTip(window->tabIndex(), path);
        host_->documentTabs()->setVisible(true);
    }
    window->showMaximized();
    host_->documentArea()->setActiveSubWindow(window);
    UpdateModified(window);
    ShowRow(window, 1);
    document->setAutoSave(options.autoSave, options.autoSaveMs());
    document->restartAutoSave();
    editor->setFocus();
    fileWatch_->watch(document);
    if (recovery_)
        recovery_->keep(document);
    link_->attachWindow(window);
    if (extension == QLatin1String(".TEX") && options.scanStructure) {
        LogStep(QStringLiteral("  Scanning structure..."));
        link_->RebuildStructure(window);
    }
    Q_EMIT textWindowCreated(window);
    LogStep(QStringLiteral("Finished."));
    return window;
}

void DocumentManager::adoptWindow(TMyForm *window)
{
    connect(window, &TMyForm::formCloseRequested, this, &DocumentManager::formClose);
    connect(window, &TMyForm::modifiedChanged, this, [this, window] { UpdateModified(window); });
    connect(window, &QMdiSubWindow::windowStateChanged, this, &DocumentManager::activeDocumentChanged);
    const QString path = window->MyFilename();
    {
        const QSignalBlocker block(host_->documentTabs());
        window->setTabIndex(host_->documentTabs()->addTab(host_->documentIcon(path), tabText(path)));
        host_->documentTabs()->setTabToolTip(window->tabIndex(), path);
        host_->documentTabs()->setVisible(true);
    }
    window->showMaximized();
    host_->documentArea()->setActiveSubWindow(window);
    // The focus would otherwise stay in the window that had it, which then
    // comes back to the front.
    if (window->widget())
        window->widget()->setFocus();
    UpdateModified(window);
}

void DocumentManager::selectTab(TMyForm *window)
{
    if (window->tabIndex() >= 0 && host_->documentTabs()->currentIndex() != window->tabIndex())
        host_->documentTabs()->setCurrentIndex(window->tabIndex());
    else
        TabControl1Change(window->tabIndex());
}

void DocumentManager::TabControl1Change(int index)
{
    if (switchingTab_)
        return;
    QMdiSubWindow *window = FindDocumentByTab(index);
    for (const ViewTab &view : std::as_const(views_))
        if (!window && view.tab == index && view.window)
            window = view.window;
    if (window) {
        switchingTab_ = true;
        window->show();
        host_->documentArea()->setActiveSubWindow(window);
        switchingTab_ = false;
    }
}

void DocumentManager::addViewWindow(QMdiSubWindow *window, const QIcon &icon, const QString &text)
{
    if (!hasViewWindow(window)) {
        host_->documentArea()->addSubWindow(window);
        const QSignalBlocker block(host_->documentTabs());
        views_.append({ window, host_->documentTabs()->addTab(icon, text) });
        host_->documentTabs()->setVisible(true);
    }
    for (const ViewTab &view : std::as_const(views_))
        if (view.window == window)
            host_->documentTabs()->setTabText(view.tab, text); // it may show another file now
    activateViewWindow(window);
}

void DocumentManager::removeViewWindow(QMdiSubWindow *window)
{
    for (qsizetype i = 0; i < views_.size(); ++i) {
        if (views_.at(i).window != window)
            continue;
        const int tab = views_.takeAt(i).tab;
        host_->documentArea()->removeSubWindow(window);
        removeTab(tab);
        // The tab that takes its place brings its window forward.
        if (!host_->documentArea()->activeSubWindow() && host_->documentTabs()->currentIndex() >= 0)
            TabControl1Change(host_->documentTabs()->currentIndex());
        UpdateMenuItems();
        Q_EMIT activeDocumentChanged();
        return;
    }
}

bool DocumentManager::hasViewWindow(const QMdiSubWindow *window) const
{
    return window
        && std::any_of(views_.cbegin(), views_.cend(), [window](const ViewTab &view) { return view.window == window; });
}

void DocumentManager::activateViewWindow(QMdiSubWindow *window)
{
    if (!hasViewWindow(window))
        return;
    window->showMaximized();
    host_->documentArea()->setActiveSubWindow(window);
    if (window->widget())
        window->widget()->setFocus();
}

void DocumentManager::formActivate(TMyForm *window)
{
    LogStep(QStringLiteral("MDIChild.FormActivate"));
    UpdateModified(window);
    if (auto *child = qobject_cast<TMDIChild *>(window))
        ShowRow(child, child->MainEdit->caretRow());
    LogStep(QStringLiteral("Finished."));
}

void DocumentManager::MainEditChange(TMDIChild *window, bool caretOnly)
{
    ShowRow(window, window->MainEdit->caretRow());
    if (!caretOnly)
        Q_EMIT editorTouched();
    if (!caretOnly)
        UpdateModified(window);
    link_->caretMoved(window);
    UpdateMenuItems();
}

void DocumentManager::UpdateModified(TMyForm *window)
{
    auto *child = qobject_cast<TMDIChild *>(window);
    if (window == activeDocument() || !activeDocument())
        reportState();
    if (!child)
        return;
    // The period counts from the last save, with the options as they are now.
    if (!child->isModified()) {
        child->document()->setAutoSave(host_->options().autoSave, host_->options().autoSaveMs());
        child->document()->restartAutoSave();
    }
}

void DocumentManager::ShowRow(TMDIChild *window, int row)
{
    window->document()->setRow(row);
}

void DocumentManager::SetDocumentTabText(TMyForm *window, const QString &path)
{
    if (window->tabIndex() >= 0) {
        host_->documentTabs()->setTabText(window->tabIndex(), tabText(path));
        host_->documentTabs()->setTabIcon(window->tabIndex(), host_->documentIcon(path));
        host_->documentTabs()->setTabToolTip(window->tabIndex(), path);
    }
}

bool DocumentManager::writeDocument(TMDIChild *window, const QString &path, const QString &failureNote)
{
    const Document::SaveResult result = window->document()->save(path, host_->options().backups);
    if (!result.written) {
        LogError(QStringLiteral("WriteDocument: ") + path + QStringLiteral(": ") + result.error);
        dialogs_.error(tr("Error writing %1!").arg(path) + QLatin1Char('\n') + result.error
            + (failureNote.isEmpty() ? QString() : QLatin1Char('\n') + failureNote));
        return false;
    }
    if (result.turnedUtf8)
        dialogs_.information(tr("The document holds characters that Latin-1 cannot store; %1 was saved as UTF-8.").arg(path));
    host_->ShowStatusText(tr("File saved successfully."));
    return true;
}

bool DocumentManager::SaveDocument(TMyForm *window)
{
    return saveDocument(window, QString()) == SaveOutcome::Saved;
}

SaveOutcome DocumentManager::saveDocument(TMyForm *window, const QString &failureNote)
{
    auto *child = qobject_cast<TMDIChild *>(window);
    if (!child) {
        if (!window)
            return SaveOutcome::Failed;
        if (Document::isUntitledName(window->MyFilename()))
            return saveFormAs(window, failureNote);
        const SaveOutcome outcome = window->saveTo(window->MyFilename());
        UpdateMenuItems();
        return outcome;
    }
    if (child->document()->isUntitled())
        return saveDocumentAs(child, failureNote);
    if (child->document()->changedOnDisk()
        && dialogs_.question(tr("%1 was changed by another program since Tavrel read it.\nOverwrite those "
                                "changes?")
                                 .arg(child->MyFilename()),
               false)
            != Dialogs::Yes)
        return SaveOutcome::Declined;
    if (!writeDocument(child, child->MyFilename(), failureNote))
        return SaveOutcome::Failed;
    UpdateMenuItems();
    return SaveOutcome::Saved;
}

bool DocumentManager::SaveDocumentAs(TMDIChild *window)
{
    return saveDocumentAs(window, QString()) == SaveOutcome::Saved;
}

QString DocumentManager::askSaveName(const QString &folder, const QString &extension)
{
    QString name = dialogs_.saveFileName(folder);
    if (name.isEmpty())
        return QString();
    name = DefaultExtension(name, extension);
    if (QFileInfo::exists(name) && dialogs_.question(tr("OK to overwrite %1?").arg(name), true) != Dialogs::Yes)
        return QString();
    return name;
}

bool DocumentManager::SaveBIBAs(TMyForm *window)
{
    return window && saveFormAs(window, QString()) == SaveOutcome::Saved;
}

SaveOutcome DocumentManager::saveFormAs(TMyForm *window, const QString &failureNote)
{
    Q_UNUSED(failureNote);
    const QString name = askSaveName(dialogFolder(), window->saveAsExtension());
    if (name.isEmpty())
        return SaveOutcome::Declined;
    // The window takes the name, its tab and its node only once the file
    // is written.
    const SaveOutcome outcome = window->saveTo(name);
    if (outcome == SaveOutcome::Saved) {
        host_->setLastDir(QFileInfo(name).absolutePath());
        host_->RegisterFile(name);
        SetDocumentTabText(window, name);
        Q_EMIT activeDocumentChanged();
    }
    UpdateMenuItems();
    return outcome;
}

bool DocumentManager::SaveDocumentAsTemplate(TMDIChild *window, const QString &templateFolder)
{
    return window && saveDocumentAs(window, QString(), templateFolder) == SaveOutcome::Saved;
}

SaveOutcome DocumentManager::saveDocumentAs(TMDIChild *window, const QString &failureNote, const QString &folder)
{
    const QString name = askSaveName(folder.isEmpty() ? dialogFolder() : folder, QStringLiteral(".tex"));
    if (name.isEmpty())
        return SaveOutcome::Declined;
    // The window, its tab and its node take the new name only once the file
    // is written (they follow the document), so a failed write leaves the
    // window where it was.
    if (!writeDocument(window, name, failureNote))
        return SaveOutcome::Failed;
    host_->setLastDir(QFileInfo(name).absolutePath());
    host_->RegisterFile(name);
    UpdateMenuItems();
    Q_EMIT activeDocumentChanged();
    return SaveOutcome::Saved;
}

// The one place where a close's "Save %s ?" is decided. Whatever closes the
// window learns how it ended through closeDocument.
void DocumentManager::formClose(TMyForm *window, QCloseEvent *event)
{
    if (window->isModified()) {
        switch (dialogs_.question(tr("Save %1 ?").arg(window->MyFilename()), true)) {
        case Dialogs::Yes:
            // A failed save keeps the window with its text and changes; its
            // message says so. So does a save whose name the user did not
            // give (Save As cancelled, overwrite declined): the text was
            // to be kept, not dropped.
            switch (saveDocument(window, tr("The document stays open with its changes."))) {
            case SaveOutcome::Saved:
                break;
            case SaveOutcome::Failed:
                closeOutcome_ = CloseOutcome::SaveFailed;
                event->ignore();
                return;
            case SaveOutcome::Declined:
                closeOutcome_ = CloseOutcome::Kept;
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
    auto *text = qobject_cast<TMDIChild *>(window);
    if (text)
        link_->windowClosing(text);
    const int index = window->tabIndex();
    if (text)
        text->document()->setAutoSave(false, 0);
    window->setMyFilename(QString());
    if (index >= 0) {
        if (host_->closing()) {
            pendingRemovals_.append({ index, window->node() });
        } else {
            removeTab(index);
            window->setTabIndex(-1);
            host_->ReleaseDocumentNode(window);
            window->setNode(nullptr);
        }
    }
    QTimer::singleShot(0, this, [this] {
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
        if (other->tabIndex() > index)
            other->setTabIndex(other->tabIndex() - 1);
    for (PendingRemoval &pending : pendingRemovals_)
        if (pending.tab > index)
            --pending.tab;
    for (ViewTab &view : views_)
        if (view.tab > index)
            --view.tab;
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
    const Options &options = host_->options();
    if (window->isModified() && options.autoSave)
        SaveDocument(window);
    window->document()->setAutoSave(options.autoSave, options.autoSaveMs());
    window->document()->restartAutoSave();
}

TMDIChild *DocumentManager::windowOf(const Document *document) const
{
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->document() == document)
            return qobject_cast<TMDIChild *>(window);
    return nullptr;
}

void DocumentManager::changedOnDisk(Document *document)
{
    TMDIChild *window = windowOf(document);
    // One question at a time; a document left modified asks again when
    // it is saved.
    if (!window || askingAboutChange_)
        return;
    const QString path = document->path();
    if (document->isModified()) {
        askingAboutChange_ = true;
        const Dialogs::Answer answer = dialogs_.question(
            tr("%1 was changed by another program.\nRead it again and lose the changes made in Tavrel?").arg(path),
            false);
        askingAboutChange_ = false;
        // The window may have gone while the question was open.
        if (answer != Dialogs::Yes || windowOf(document) != window || !document->changedOnDisk())
            return;
    }
    QString error;
    if (!document->reload(error)) {
        LogError(QStringLiteral("Reload: ") + path + QStringLiteral(": ") + error);
        dialogs_.error(tr("Error reading %1!").arg(path) + QLatin1Char('\n') + error);
        return;
    }
    host_->ShowStatusText(tr("%1 was read again: another program changed it.").arg(tabText(path)));
    ShowRow(window, window->MainEdit->caretRow());
    link_->RebuildStructure(window);
    UpdateMenuItems();
}

TMyForm *DocumentManager::restoreRecovered(const RecoveredDocument &recovered)
{
    const bool named = !Document::isUntitledName(recovered.path) && QFileInfo(recovered.path).isFile();
    auto *window = qobject_cast<TMDIChild *>(
        CreateMDIChild(named ? recovered.path : Document::untitledName + QString::number(untitledNumber())));
    if (!window)
        return nullptr;
    // An edit like any other: undo brings back the file's text.
    window->MainEdit->selectAll();
    window->MainEdit->replaceSelection(QString::fromUtf8(recovered.utf8));
    window->MainEdit->setCaretPosition(0);
    RecoveryKeeper::discard(recovered);
    if (!named && !Document::isUntitledName(recovered.path))
        dialogs_.information(tr("%1 no longer exists; its recovered text is in a new document.").arg(recovered.path));
    return window;
}

QString DocumentManager::dialogFolder() const
{
    if (TMyForm *active = activeDocument(); active && active->document() && !active->document()->isUntitled()) {
        const QString folder = QFileInfo(active->MyFilename()).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    const QString last = host_->lastDir();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

int DocumentManager::untitledNumber() const
{
    // The count of windows plus one, unless an open document has that name
    // already (after a close in between): then the next free number, so a
    // new document never just activates an open one.
    int number = int(documents().size()) + 1;
    while (FindDocument(Document::untitledName + QString::number(number)))
        ++number;
    return number;
}

void DocumentManager::NewDocument()
{
    CreateMDIChild(Document::untitledName + QString::number(untitledNumber()));
}

TMyForm *DocumentManager::NewBibDocument()
{
    const QString name = Document::untitledName + QString::number(untitledNumber());
    if (!host_->options().useBibEdit)
        return CreateMDIChild(name);
    WorkplaceNode *node = host_->AddDocumentToWorkplace(name);
    TMyForm *window = host_->createBibWindow(name, node);
    // Without a BIB window the text window takes the node its name finds.
    if (!window)
        return CreateMDIChild(name);
    adoptWindow(window);
    return window;
}

bool DocumentManager::NewDocumentFrom(const QString &templatePath)
{
    TextFile::Loaded loaded;
    QString error;
    if (!TextFile::read(templatePath, loaded, error)) {
        dialogs_.error(tr("Error reading %1!").arg(templatePath) + QLatin1Char('\n') + error);
        return false;
    }
    auto *window = qobject_cast<TMDIChild *>(
        CreateMDIChild(Document::untitledName + QString::number(untitledNumber())));
    if (!window)
        return false;
    window->MainEdit->loadText(loaded.utf8);
    window->document()->setModified(false);
    return true;
}

void DocumentManager::FileOpenItemClick()
{
    const QString file = dialogs_.openFileName(dialogFolder());
    if (file.isEmpty())
        return;
    host_->setLastDir(QFileInfo(file).absolutePath());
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
    if (dialogs_.question(tr("Close all windows?"), false) != Dialogs::Yes)
        return;
    // A document whose save fails stops it all there.
    if (host_->workplace() && !host_->workplace()->closeAllProjects())
        return;
    // Windows without a node in the tree close as well.
    closeAll();
}

void DocumentManager::SaveallClick()
{
    if (host_->workplace())
        host_->workplace()->saveChangedProjects();
    const QList<TMyForm *> windows = documents();
    for (TMyForm *window : windows)
        if (window->isModified())
            SaveDocument(window);
}

namespace {

// The clipboard and selection commands, the same on the editor and on an
// edit box.
template <class Target>
void clipboardCommand(Target *target, const QByteArray &command)
{
    if (command == ActionIds::EditCut)
        target->cut();
    else if (command == ActionIds::EditCopy)
        target->copy();
    else if (command == ActionIds::EditPaste)
        target->paste();
    else if (command == ActionIds::EditSelectAll)
        target->selectAll();
}

} // namespace

void DocumentManager::editCommand(const char *id)
{
    auto *child = qobject_cast<TMDIChild *>(activeDocument());
    const QByteArray command(id);
    if (!child) {
        // A window of edit boxes (the BIB window): the focused box takes
        // the clipboard commands, and its change marks the window.
        TMyForm *window = activeDocument();
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (window && edit && window->isAncestorOf(edit))
            clipboardCommand(edit, command);
        return;
    }
    EditorAdapter *editor = child->MainEdit;
    if (command == ActionIds::EditUndo)
        editor->undo();
    else if (command == ActionIds::EditRedo)
        editor->redo();
    else
        clipboardCommand(editor, command);
    UpdateModified(child);
    UpdateMenuItems();
}

void DocumentManager::setTeXLooks(const TextLooks &looks)
{
    teXLooks_ = looks;
    for (TMyForm *window : documents())
        if (auto *child = qobject_cast<TMDIChild *>(window))
            child->MainEdit->setTeXLooks(looks);
}

void DocumentManager::setWordWrap(bool on)
{
    if (auto *child = qobject_cast<TMDIChild *>(activeDocument()))
        child->MainEdit->setWordWrap(on);
}

QStringList DocumentManager::CitationKeys() const
{
    QStringList keys;
    const QList<TMyForm *> windows = documents();
    for (const TMyForm *window : windows)
        keys += window->citationKeys();
    return keys;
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
    if (active && !active->MyFilename().isEmpty() && active->tabIndex() >= 0
        && host_->documentTabs()->currentIndex() != active->tabIndex()) {
        const QSignalBlocker block(host_->documentTabs());
        host_->documentTabs()->setCurrentIndex(active->tabIndex());
    }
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
    state.kind = Document::upperExtensionOf(active->MyFilename()) == QLatin1String(".TEX") ? DocumentKind::TeX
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
