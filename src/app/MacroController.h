#pragma once

#include "macros/MacroHost.h"
#include "macros/MacroPoll.h"
#include "runner/ProgramList.h"

#include <QIcon>
#include <QList>
#include <QObject>

#include <memory>

class MacroDialogs;
class TMainForm;
class TeXMenuBuilder;
class QToolBar;

// The macros of the main window: the macro host with its modules, the
// macro list with its actions in the Makro menu, the toolbar ToolbarMakro
// and the editor's hidden "makro" item, and the four event procedures
// raised at the window's start, exit and each document's open and close.
class MacroController : public QObject {
    Q_OBJECT
public:
    static constexpr char Category[] = "&Makro";

    MacroController(TMainForm *form, Macros::MacroHost::ObjectFactory tavrel);
    ~MacroController() override;

    // LoadModules from the user folder's MAKROS.
    void loadModules(const QString &userDir);
    // The macro list from the settings, the program icons and the actions.
    void loadMakros(const QString &programDir);
    // The live list the options dialog edits.
    ProgramList &makros() { return makros_; }
    // The macro actions, the menu and the toolbar made anew from the list.
    void rebuildMakros();
    // Runs the macro of a slot (MakroMenu1Click).
    void MakroMenu1Click(int slot);

    // The events; each runs the global module's procedure if it exists.
    void OnStartApplication();
    void OnExitApplication();

    Macros::MacroHost &host() { return *host_; }
    QToolBar *ToolbarMakro() const { return toolbar_; }

private:
    TMainForm *form_;
    std::unique_ptr<MacroDialogs> dialogs_;
    std::unique_ptr<Macros::MacroHost> host_;
    MacroPoll poll_;
    ProgramList makros_;
    TeXMenuBuilder *menuBuilder_;
    QToolBar *toolbar_;
};
