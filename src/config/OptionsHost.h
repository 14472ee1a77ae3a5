#pragma once

#include "config/ShortcutClash.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class ProgramList;
struct Options;

// What the options dialog needs of the main window: the live options and
// program list it edits, the folders, and the rebuilding of what depends
// on them.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    virtual Options &liveOptions() = 0;
    virtual ProgramList &programList() = 0;
    virtual QString programFolder() const = 0;
    virtual QString userFolder() const = 0;
    // The program icons, loaded anew from the program folder.
    virtual QList<QIcon> loadProgramIcons() = 0;
    // The actions, the TeX menu, its toolbar and the editor's hidden items
    // made anew from programList(); each entry's Action then points at its
    // new action.
    virtual void rebuildProgramActions() = 0;
    // Keys the program's own commands use; a program entry must not take them.
    virtual QList<ReservedKey> reservedKeys() const = 0;
    // The structure commands changed: open documents are outlined again.
    virtual void structureCommandsChanged() = 0;
    // Cancel: the toolbar layout saved in Toolbars.dat comes back.
    virtual void reloadToolbarLayout() { }
    // Default: the toolbars take the default captions and style, and their
    // layout is saved.
    virtual void resetToolbars() { }

    // The macro list of the Makro menu, edited live as the program list is.
    virtual ProgramList &makroList() = 0;
    // The macro actions, the Makro menu, its toolbar and the editor's
    // hidden "makro" item made anew from makroList().
    virtual void rebuildMakroActions() = 0;
    // Keys a macro must not take: every command's and program's key.
    virtual QList<ReservedKey> makroReservedKeys() const = 0;
    // What the script engine has loaded: the named modules (not the global
    // one) and the procedures of a module ("GLOBAL" for the global one).
    virtual QStringList makroModules() const = 0;
    virtual QStringList makroProcedures(const QString &module) const = 0;
    // Loads the macro modules again (the engine's variables are lost).
    virtual void reloadMakros() = 0;
};
