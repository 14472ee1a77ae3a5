#pragma once

#include "app/CommandRules.h"
#include "app/ShellCommands.h"
#include "base/CommandContext.h"

#include <QAction>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <span>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's commands: each is registered once (an action named by
// its id, with caption, keys, hint and an enabled rule), menus are built
// from tables of ids, and the enabled state of every command is computed
// in one place from one context whenever that context changes. The parts
// of the program report what they know by updating the context; none of
// them switches actions, menus or panes itself.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // Actions become children of owner, so they can be found by objectName.
    explicit CommandRegistry(QWidget *owner);

    void addCommands(std::span<const CommandSpec> specs);
    // An action made elsewhere (a program of the TeX menu) joins under a
    // rule, found by its objectName; it leaves the registry when deleted.
    void adopt(QAction *action, EnabledRule rule);
    // A menu or pane enabled by a rule, like the commands: the reopen
    // drop-down, and the panes locked while a tool runs.
    void adopt(QWidget *widget, EnabledRule rule);
    QAction *action(std::string_view id) const;

    // Connects the command's action to a handler (a slot of receiver, or
    // a functor run in receiver's context).
    template <typename Receiver, typename Handler>
    void bind(const char *id, const Receiver *receiver, Handler handler);

    // The menus of the table in order into the bar; a menu named in
    // another's items becomes its submenu.
    void buildMenus(QMenuBar *bar, std::span<const MenuSpec> menus);
    // Replaces the menu's entries by the table's items that pass the filter.
    void fillMenu(QMenu *menu, std::span<const char *const> items,
        const std::function<bool(const char *id)> &filter = {});
    // A toolbar of the table's commands, for the window to place.
    QToolBar *buildToolbar(const ToolbarTable &table);

    const CommandContext &context() const { return context_; }
    // Applies the change; the commands are recomputed when it changed
    // anything.
    void updateContext(const std::function<void(CommandContext &)> &change);
    // Recomputes the enabled state of every command, menu and pane.
    void refresh();

private:
    // Appends the items that pass the filter: commands and separators.
    template <typename Container>
    void addItems(Container *container, std::span<const char *const> items,
        const std::function<bool(const char *id)> &filter);

    template <typename Target>
    struct Entry {
        QPointer<Target> target;
        EnabledRule rule;
    };

    QWidget *owner_;
    QHash<QByteArray, QPointer<QAction>> byId_;
    std::vector<Entry<QAction>> actions_;
    std::vector<Entry<QWidget>> widgets_;
    CommandContext context_;
};

template <typename Receiver, typename Handler>
void CommandRegistry::bind(const char *id, const Receiver *receiver, Handler handler)
{
    connect(action(id), &QAction::triggered, receiver, std::move(handler));
}
