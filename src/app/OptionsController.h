#pragma once

#include "config/OptionsHost.h"

#include <QObject>
#include <QPointer>

class TMainForm;
class ToolRunController;
class Topt;

// Connects the options dialog to the main window: the live options and
// program list it edits, the program actions it has rebuilt, the keys of
// the window's own commands and the outlines to redo. The dialog is made
// when it is first shown (and again if it was deleted).
class OptionsController : public QObject, public OptionsHost {
    Q_OBJECT
public:
    OptionsController(TMainForm *form, Options &options, ToolRunController *tools);
    // The dialog goes first, while the options and the list it edits exist.
    ~OptionsController() override;

    Topt *dialog();
    bool hasDialog() const;
    // View ▸ General Options: the dialog, shown modally.
    void Options1Click();
    // The main window's close saves the options once more.
    void saveAtClose();

    Options &liveOptions() override { return options_; }
    ProgramList &programList() override;
    QString programFolder() const override;
    QString userFolder() const override;
    QList<QIcon> loadProgramIcons() override;
    void rebuildProgramActions() override;
    QList<ReservedKey> reservedKeys() const override;
    void structureCommandsChanged() override;
    void reloadToolbarLayout() override;
    void resetToolbars() override;
    ProgramList &makroList() override;
    void rebuildMakroActions() override;
    QList<ReservedKey> makroReservedKeys() const override;
    QStringList makroModules() const override;
    QStringList makroProcedures(const QString &module) const override;
    void reloadMakros() override;

private:
    // With "reclaim file extensions" on, the file types another program
    // took are registered to Tavrel again at start.
    void reclaimFileTypes();
    // The keys of the window's actions but those of one category, and the
    // keys the later dialogs take.
    QList<ReservedKey> keysExcept(const QString &category) const;

    TMainForm *form_;
    Options &options_;
    ToolRunController *tools_;
    QPointer<Topt> dialog_;
};
