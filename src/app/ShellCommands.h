#pragma once

#include "app/CommandRules.h"

#include <QChar>
#include <QKeyCombination>
#include <QString>

#include <span>
#include <string_view>

// One command of a table: its action is made once from this entry, and
// the handler is bound to it by id.
struct CommandSpec {
    enum Flag {
        Checkable = 1,
        EditorKeys = 2, // the editor has the same keys; the action must not take them
        Hidden = 4,
    };
    const char *id; // the action's objectName (ActionIds)
    const char *caption; // translated in the context "Commands"
    const char *hint;
    QKeyCombination keys;
    EnabledRule enabled;
    int flags = 0;
};

// A menu built from a table: items are command ids, the ids of submenus
// (listed in the same table) and MenuSeparator.
struct MenuSpec {
    const char *id;
    const char *caption;
    std::span<const char *const> items;
    // Menus filled from lists (reopen, TeX, macros) have a rule of their
    // own; the others follow the menu bar.
    EnabledRule enabled = nullptr;
};

inline constexpr char MenuSeparator[] = "-";

// A toolbar built from a table: command ids and MenuSeparator.
struct ToolbarTable {
    const char *id; // the toolbar's objectName
    const char *caption;
    std::span<const char *const> items;
};

// The main window's own commands and menus.
namespace ShellCommands {

std::span<const CommandSpec> commands();
const CommandSpec *find(std::string_view id);
// The menu bar in order, followed by the submenus named in its menus.
std::span<const MenuSpec> menus();
const MenuSpec *findMenu(std::string_view id);
// The workplace tree's pop-up: every project command, shown per node.
const MenuSpec &treePopup();
// The text editors' context menu.
const MenuSpec &editorPopup();
const ToolbarTable &mainToolbar();

} // namespace ShellCommands

// The accelerator key of a menu caption (the character after a single
// '&', upper-cased), or a null character.
QChar acceleratorOf(const QString &caption);
