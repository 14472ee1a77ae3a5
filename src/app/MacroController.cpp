/*
 * Connects the macro host to the main window. The host gets the error box, the polling callbacks
 * and the dialogs. The Makro menu, the macro toolbar and the editor's hidden shortcut menu are
 * filled through a TeXMenuBuilder, and document open and close events become event macros. The
 * expected order is loadModules(), then loadMakros(), which reads the list and calls
 * rebuildMakros(). MakroMenu1Click() then runs the entry of the chosen slot.
 */
#include "app/MacroController.h"

#include "app/CommandRegistry.h"
#include "app/TMainForm.h"
#include "base/ActionIds.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "editor/DocumentManager.h"
#include "macros/MacroDialogs.h"
#include "runner/TeXMenuBuilder.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

// dialogs_ is declared before host_, so it is built first and the host receives a live pointer; it
// is also destroyed after the host.
MacroController::MacroController(TMainForm *form, Macros::MacroHost::ObjectFactory tavrel)
    : QObject(form), form_(form), dialogs_(std::make_unique<MacroDialogs>(form)),
      host_(std::make_unique<Macros::MacroHost>(dialogs_.get(), std::move(tavrel)))
{
    host_->setErrorBox([this](const QString &text) { QMessageBox::critical(form_, tr("Error"), text); });
    // The host gets two callbacks: one restarts poll_, and the other returns poll_'s current
    // answer.
    host_->setPoll([this] { poll_.start(); }, [this] { return poll_(); });

    toolbar_ = new QToolBar(tr("Makro"), form);
    toolbar_->setObjectName(QStringLiteral("ToolbarMakro"));
    form->addToolBar(Qt::TopToolBarArea, toolbar_);
    menuBuilder_ = new TeXMenuBuilder(form->menu(ActionIds::MenuMakro), toolbar_, form, this);
    menuBuilder_->setKind(QString::fromLatin1(Category), QStringLiteral("mnuMakro"));
    // The shortcut menu is the hidden "makroShortcuts" menu made in createEditorPopup(). Without a
    // popup, no shortcut menu is set.
    if (QMenu *popup = form->editorPopup())
        menuBuilder_->setShortcutMenu(popup->findChild<QMenu *>(QStringLiteral("makroShortcuts")));
    connect(menuBuilder_, &TeXMenuBuilder::programChosen, this, &MacroController::MakroMenu1Click);

    DocumentManager *documents = form->documents();
    connect(documents, &DocumentManager::documentOpened, this, [this](const QString &path) {
        // Event macros receive the absolute path of the opened file.
        host_->run_event_macro(QStringLiteral("OnFileOpen"), QFileInfo(path).absoluteFilePath());
    });
    connect(documents, &DocumentManager::documentClosed, this,
        [this] { host_->run_event_macro(QStringLiteral("OnFileClose")); });
}

MacroController::~MacroController() = default;

void MacroController::loadModules(const QString &userDir)
{
    // The module folder must be set before LoadModules() reads it.
    host_->setModuleFolder(userDir + QStringLiteral("/MAKROS"));
    LogStep(QStringLiteral("  LoadModules..."));
    host_->LoadModules();
}

void MacroController::loadMakros(const QString &programDir)
{
    LoadMakroList(makros_, SettingsStore());
    menuBuilder_->loadIcons(ProgramIconFiles(programDir));
    rebuildMakros();
}

void MacroController::rebuildMakros()
{
    CommandRegistry *commands = form_->commands();
    // Each new action is adopted with the rule "always". The context flag below records only
    // whether the list produced any action at all.
    const QList<QAction *> actions = menuBuilder_->BuildProgramActions(makros_);
    for (QAction *action : actions)
        commands->adopt(action, CommandRules::always);
    // The captions stay as the toolbar customisation set them.
    menuBuilder_->BuildTeXMenu(toolbar_->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    commands->updateContext([&actions](CommandContext &context) { context.makros = !actions.isEmpty(); });
}

void MacroController::MakroMenu1Click(int slot)
{
    // Slots that ProgramList does not accept are ignored.
    if (!ProgramList::isSlot(slot))
        return;
    // Copied: the macro may change the list (through the options dialog).
    const TCustomEntry entry = makros_.entry(slot);
    const QString running = tr("Running makro... press [ESC] to stop it.");
    form_->ShowStatusText(running);
    host_->runConfiguredMacro(entry.Module, entry.Procedure);
    // A text the macro showed itself stays.
    if (form_->statusPanel(2)->text() == running)
        form_->ShowStatusText(QString());
}

void MacroController::OnStartApplication()
{
    host_->run_event_macro(QStringLiteral("OnStartApplication"));
}

void MacroController::OnExitApplication()
{
    host_->run_event_macro(QStringLiteral("OnExitApplication"));
}
