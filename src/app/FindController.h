#pragma once

#include "editor/FindReplace.h"

#include <QObject>

#include <functional>

class DocumentManager;
class EditorAdapter;
class TReplaceDlg;
class QWidget;

// Find and replace in the active document: the commands Find and Find
// Again, and the find dialog's buttons, run on the active text window's
// editor through FindReplace. The dialog is made once, with the controller.
class FindController : public QObject {
    Q_OBJECT
public:
    // window: the main window, owner of the dialog; statusUpdate shows the
    // search position after each step (the main window's updateStatus).
    FindController(DocumentManager *documents, QWidget *window, std::function<void()> statusUpdate);

    TReplaceDlg *dialog() const { return dialog_; }
    // The search state; tests answer its questions.
    FindReplace &engine() { return engine_; }

    void Find1Click();
    void Findagain1Click();
    void ReplaceDlgFind();
    void ReplaceDlgReplace();
    void ReplaceDlgReplaceAll();

Q_SIGNALS:
    // Whether the Find box holds a text (Find Again is enabled by it).
    void findTextPresent(bool present);

private:
    EditorAdapter *activeEditor() const;
    // The first step of each button: the histories, then the editor of the
    // active text window, or none.
    EditorAdapter *textWindowEditor();
    QWidget *boxParent() const;
    void finish(FindReplace::Result result);

    DocumentManager *documents_;
    QWidget *window_;
    TReplaceDlg *dialog_;
    FindReplace engine_;
    std::function<void()> statusUpdate_;
};
