// The "&Editor Options" command: the looks of the TeX highlighting.
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/EditorOptionsDialog.h"
#include "editor/TMDIChild.h"
#include "editor/TextLooks.h"

#include <QAction>

void TMainForm::mnuViewEditorOptionsExecute()
{
    EditorOptionsDialog dialog(documents_->teXLooks(), this);
    if (dialog.exec() == QDialog::Accepted) {
        const TextLooks looks = dialog.looks();
        HighlightLooks::writeTeX(SettingsStore(), looks, HighlightLooks::darkDesktop());
        documents_->setTeXLooks(looks);
    }
    // The Word Wrap command shows the active editor's state again. Without
    // a text document it keeps its own: it is the default of new windows,
    // which a look at the options should not change.
    if (auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument()))
        action(ActionIds::EditWordWrap)->setChecked(window->MainEdit->wordWrap());
}
