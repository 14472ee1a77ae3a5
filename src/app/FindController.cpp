/*
 * Connects the replace dialog to the find engine for the active text window. Each request builds
 * an EditorFindTarget on that window's editor and runs the engine under a wait cursor; finish then
 * turns the engine's result into the dialog's enabled buttons, its visibility or a warning. Find
 * opens the engine on the editor and seeds the dialog with the selection; Find again reruns the
 * search with the replace controls off. The engine's confirmation question uses the dialog as its
 * parent while the dialog is visible.
 */
#include "app/FindController.h"

#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorFindTarget.h"
#include "editor/TMDIChild.h"
#include "editor/TReplaceDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The hourglass while a search runs; a question shows the normal cursor.
class WaitCursor {
public:
    // It is constructed inside each search handler, so the cursor is restored on every return
    // path, including after finish.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

FindController::FindController(DocumentManager *documents, QWidget *window, std::function<void()> statusUpdate)
    : QObject(window), documents_(documents), window_(window), dialog_(new TReplaceDlg(window)),
      statusUpdate_(std::move(statusUpdate))
{
    connect(dialog_, &TReplaceDlg::searchRequested, this, &FindController::ReplaceDlgFind);
    connect(dialog_, &TReplaceDlg::replaceRequested, this, &FindController::ReplaceDlgReplace);
    connect(dialog_, &TReplaceDlg::replaceAllRequested, this, &FindController::ReplaceDlgReplaceAll);
    connect(dialog_, &TReplaceDlg::findTextChanged, this,
        [this](const QString &text) { Q_EMIT findTextPresent(!text.isEmpty()); });
    engine_.setQuestion([this](const QString &text) {
        // The question can come in the middle of a search under WaitCursor; the override is lifted
        // for the box and set again afterwards, so the count of overrides stays balanced.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        if (waiting)
            QApplication::restoreOverrideCursor();
        const bool yes = QMessageBox::question(boxParent(), tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes)
            == QMessageBox::Yes;
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    });
}

EditorAdapter *FindController::activeEditor() const
{
    auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument());
    return window ? window->MainEdit : nullptr;
}

EditorAdapter *FindController::textWindowEditor()
{
    // UpdateCombos runs before the editor check, so the histories are updated even when the active
    // window is not a text window and the request then stops.
    dialog_->UpdateCombos();
    // A BIB window searches its own fields; all it shares of the dialog are
    // the histories.
    return activeEditor();
}

QWidget *FindController::boxParent() const
{
    // Boxes sit over the dialog while it is shown, and over the main window otherwise.
    return dialog_->isVisible() ? static_cast<QWidget *>(dialog_) : window_;
}

void FindController::Find1Click()
{
    EditorAdapter *editor = activeEditor();
    if (!editor)
        return;
    const EditorFindTarget target(editor);
    engine_.open(target);
    const QString selected = editor->selectedText();
    if (statusUpdate_)
        statusUpdate_();
    dialog_->setReplaceButtonsEnabled(false);
    dialog_->showDialog();
    dialog_->setFindText(selected);
}

void FindController::Findagain1Click()
{
    EditorAdapter *editor = activeEditor();
    // Without a find text there is no search to repeat.
    if (!editor || dialog_->findText().isEmpty())
        return;
    engine_.again(EditorFindTarget(editor));
    if (statusUpdate_)
        statusUpdate_();
    dialog_->setReplaceBoxEnabled(false);
    dialog_->setReplaceButtonsEnabled(false);
    ReplaceDlgFind();
}

void FindController::ReplaceDlgFind()
{
    EditorAdapter *editor = textWindowEditor();
    if (!editor)
        return;
    EditorFindTarget target(editor);
    const WaitCursor wait;
    finish(engine_.search(target, dialog_->findText(), dialog_->options()));
}

void FindController::ReplaceDlgReplace()
{
    EditorAdapter *editor = textWindowEditor();
    if (!editor)
        return;
    EditorFindTarget target(editor);
    const WaitCursor wait;
    finish(engine_.replace(target, dialog_->findText(), dialog_->replaceText(), dialog_->options()));
}

void FindController::ReplaceDlgReplaceAll()
{
    EditorAdapter *editor = textWindowEditor();
    if (!editor)
        return;
    EditorFindTarget target(editor);
    const WaitCursor wait;
    finish(engine_.replaceAll(target, dialog_->findText(), dialog_->replaceText(), dialog_->options()));
}

void FindController::finish(FindReplace::Result result)
{
    switch (result) {
    case FindReplace::Result::Found:
        dialog_->setReplaceBoxEnabled(true);
        dialog_->setReplaceButtonsEnabled(true);
        break;
    case FindReplace::Result::Closed:
    case FindReplace::Result::Done:
        dialog_->hide();
        break;
    case FindReplace::Result::InvalidPattern: {
        // This lifts the handler's WaitCursor for the warning box, and setOverrideCursor puts it
        // back afterwards, so the WaitCursor destructor still has one override to restore.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(boxParent(), tr("Replace"), engine_.errorText());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        break;
    }
    // NoText changes nothing in the dialog; only the status update below runs.
    case FindReplace::Result::NoText:
        break;
    }
    if (statusUpdate_)
        statusUpdate_();
}
