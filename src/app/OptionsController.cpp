#include "app/OptionsController.h"

#include "app/MacroController.h"
#include "app/SpellController.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "app/ToolbarCustomizer.h"
#include "base/Options.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "config/FileTypes.h"
#include "config/Topt.h"
#include "editor/Document.h"
#include "editor/DocumentManager.h"
#include "editor/TMDIChild.h"
#include "editor/WorkplaceLink.h"
#include "runner/TeXMenuBuilder.h"
#include "workplace/TThreadStructure.h"

#include <QAction>
#include <QCoreApplication>

OptionsController::OptionsController(TMainForm *form, Options &options, ToolRunController *tools)
    : QObject(form), form_(form), options_(options), tools_(tools)
{
    reclaimFileTypes();
}

void OptionsController::reclaimFileTypes()
{
    if (!options_.reclaimFileExt)
        return;
    const FileTypes::Folders folders = FileTypes::userFolders();
    QList<FileTypes::FileType> lost;
    for (const FileTypes::FileType &type : FileTypes::all())
        if (!FileTypes::isRegistered(folders, type.mimeType))
            lost.append(type);
    const QString why = FileTypes::registerTypes(folders, lost,
        QCoreApplication::applicationDirPath() + QStringLiteral("/Tavrel"),
        form_->programDir() + QStringLiteral("/Bitmaps"));
    if (!why.isEmpty())
        LogError(QStringLiteral("ReclaimFileExt: ") + why);
}

OptionsController::~OptionsController()
{
    delete dialog_.data();
}

Topt *OptionsController::dialog()
{
    if (!dialog_)
        dialog_ = new Topt(*this, form_);
    return dialog_;
}

bool OptionsController::hasDialog() const
{
    return !dialog_.isNull();
}

void OptionsController::Options1Click()
{
    dialog()->exec();
    if (form_->spellController())
        form_->spellController()->applyColour();
    // Auto-save and its interval reach the open documents now, not only
    // at their next save.
    const QList<TMyForm *> windows = form_->documents()->documents();
    for (TMyForm *window : windows)
        if (auto *tex = qobject_cast<TMDIChild *>(window)) {
            tex->document()->setAutoSave(options_.autoSave, options_.autoSaveMs());
            tex->document()->restartAutoSave();
        }
    form_->documents()->UpdateMenuItems();
}

void OptionsController::saveAtClose()
{
    // Without the dialog nothing was changed since the options were read.
    if (dialog_)
        dialog_->SaveOptions();
}

ProgramList &OptionsController::programList()
{
    return tools_->programs();
}

QString OptionsController::programFolder() const
{
    return form_->programDir();
}

QString OptionsController::userFolder() const
{
    return form_->userDir();
}

QList<QIcon> OptionsController::loadProgramIcons()
{
    return tools_->reloadIcons(form_->programDir());
}

void OptionsController::rebuildProgramActions()
{
    tools_->rebuildPrograms();
}

QList<ReservedKey> OptionsController::reservedKeys() const
{
    // Program entries are checked against the list itself.
    return keysExcept(QString::fromLatin1(TeXMenuBuilder::Category));
}

QList<ReservedKey> OptionsController::makroReservedKeys() const
{
    return keysExcept(QString::fromLatin1(MacroController::Category));
}

QList<ReservedKey> OptionsController::keysExcept(const QString &category) const
{
    QList<ReservedKey> keys;
    const QList<QAction *> actions = form_->findChildren<QAction *>();
    for (const QAction *action : actions) {
        if (action->property("category").toString() == category)
            continue;
        for (const QKeySequence &sequence : action->shortcuts())
            if (!sequence.isEmpty())
                keys.append({ sequence[0], action->text() });
    }
    for (const ReservedKey &planned : PlannedCommandKeys())
        if (std::none_of(keys.cbegin(), keys.cend(), [&](const ReservedKey &key) { return key.key == planned.key; }))
            keys.append(planned);
    return keys;
}

ProgramList &OptionsController::makroList()
{
    return form_->macros()->makros();
}

void OptionsController::rebuildMakroActions()
{
    form_->macros()->rebuildMakros();
}

QStringList OptionsController::makroModules() const
{
    return form_->macros()->host().moduleNames();
}

QStringList OptionsController::makroProcedures(const QString &module) const
{
    return form_->macros()->host().procedureNames(module);
}

void OptionsController::reloadMakros()
{
    form_->macros()->host().LoadModules();
}

void OptionsController::structureCommandsChanged()
{
    const QList<TMyForm *> windows = form_->documents()->documents();
    WorkplaceLink *link = form_->documents()->workplaceLink();
    for (TMyForm *window : windows) {
        auto *tex = qobject_cast<TMDIChild *>(window);
        if (!tex || !tex->structure())
            continue;
        // A scan that runs still uses the old commands: read again after it.
        if (tex->structure()->scanning())
            connect(
                tex->structure(), &TThreadStructure::OnDone, link,
                [link, tex] { link->RebuildStructure(tex); }, Qt::SingleShotConnection);
        else
            link->RebuildStructure(tex);
    }
}

void OptionsController::reloadToolbarLayout()
{
    if (ToolbarCustomizer *toolbars = form_->toolbarCustomizer())
        toolbars->restoreLayout();
}

void OptionsController::resetToolbars()
{
    ToolbarCustomizer *toolbars = form_->toolbarCustomizer();
    if (!toolbars)
        return;
    toolbars->readSettings(SettingsStore().readAll());
    toolbars->apply();
    toolbars->saveLayout();
}
