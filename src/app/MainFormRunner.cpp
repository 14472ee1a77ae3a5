// The main window's part of the compile loop: the TeX menu's runs and the
// error list of the output pane.
#include "app/CommandRegistry.h"
#include "app/ErrorListController.h"
#include "app/OutputPane.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "base/ActionIds.h"
#include "runner/TeXDistribution.h"
#include "workplace/Workplace.h"

#include <QMenu>
#include <QMessageBox>

void TMainForm::createRunner()
{
    ErrorListController::Hooks hooks;
    hooks.lastTarget = [this] { return tools_ ? tools_->LastTarget() : QString(); };
    hooks.findTeXFile = [](const QString &name) { return FindTeXFile(FindMiKTeXRoot(), name); };
    hooks.statusText = [this](const QString &text) { ShowStatusText(text); };
    hooks.error = [this](const QString &text) { QMessageBox::critical(this, tr("Error"), text); };
    hooks.showPane = [this] { showOutputPane(); };
    hooks.mainFileOf = [this](const QString &path) { return MainFileOf(path); };
    hooks.logFound = [this](bool found) {
        commands_->updateContext([found](CommandContext &context) { context.mainLogExists = found; });
    };
    errorList_ = new ErrorListController(outputPane_, documents_, std::move(hooks), this);
    // Set Main File and the like change where the log is.
    connect(workplace_, &Workplace::menusChanged, errorList_, &ErrorListController::updateLogCommands);
    tools_ = new ToolRunController(this, menu(ActionIds::MenuTeX), errorList_);
}
