#pragma once

#include "editor/TMyForm.h"

class EditorAdapter;
class TThreadStructure;

// A TeX or other text document in the editor.
class TMDIChild : public TMyForm {
    Q_OBJECT
public:
    TMDIChild(QWidget *owner, const QString &fileName, WorkplaceNode *node);

    bool isTeX() const override { return true; }

    EditorAdapter *const MainEdit;
    // The outline scanner, released with the window.
    TThreadStructure *structure() const { return structure_; }
    void setStructure(TThreadStructure *structure) { structure_ = structure; }

Q_SIGNALS:
    // The close of this window was asked for; the receiver decides by
    // accepting or ignoring the event.
    void closeRequested(TMDIChild *window, QCloseEvent *event);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TThreadStructure *structure_ = nullptr;
};
