/*
 * Builds QActions from CommandSpec tables and indexes them by id. It places them in menus and
 * toolbars built from MenuSpec and ToolbarTable tables. Each action, adopted widget and
 * rule-bearing menu is stored with its EnabledRule, and refresh evaluates every rule against the
 * current CommandContext. addCommands has to run before buildMenus, fillMenu or buildToolbar,
 * because items are looked up by id: ids with no action are skipped, or are treated as submenus by
 * buildMenus.
 */
#include "app/CommandRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

} // namespace

CommandRegistry::CommandRegistry(QWidget *owner) : QObject(owner), owner_(owner)
{
}

void CommandRegistry::addCommands(std::span<const CommandSpec> specs)
{
    for (const CommandSpec &spec : specs) {
        auto *action = new QAction(translated(spec.caption), owner_);
        action->setObjectName(QLatin1String(spec.id));
        action->setStatusTip(translated(spec.hint));
        action->setToolTip(translated(spec.hint));
        // An empty QKeyCombination means the command has no shortcut.
        if (spec.keys != QKeyCombination())
            action->setShortcut(QKeySequence(spec.keys));
        // With WidgetShortcut the key fires only while a widget the action is added to has focus.
        if (spec.flags & CommandSpec::EditorKeys)
            action->setShortcutContext(Qt::WidgetShortcut);
        action->setCheckable(spec.flags & CommandSpec::Checkable);
        action->setVisible(!(spec.flags & CommandSpec::Hidden));
        // A duplicate id replaces the earlier entry in byId_, but both actions stay in actions_
        // and keep being refreshed.
        byId_.insert(QByteArray(spec.id), action);
        actions_.push_back({ action, spec.enabled });
    }
    refresh();
}

void CommandRegistry::adopt(QAction *action, EnabledRule rule)
{
    const QByteArray id = action->objectName().toLatin1();
    if (!id.isEmpty())
        byId_.insert(id, action);
    actions_.push_back({ action, rule });
    // The id is removed only if byId_ still holds a now-null pointer for it, so a later action
    // registered under the same id is kept. Every destroyed action is then erased from actions_.
    connect(action, &QObject::destroyed, this, [this, id] {
        if (!id.isEmpty() && byId_.value(id).isNull())
            byId_.remove(id);
        std::erase_if(actions_, [](const Entry<QAction> &entry) { return entry.target.isNull(); });
    });
    refresh();
}

void CommandRegistry::adopt(QWidget *widget, EnabledRule rule)
{
    widgets_.push_back({ widget, rule });
    refresh();
}

QAction *CommandRegistry::action(std::string_view id) const
{
    return byId_.value(QByteArray(id.data(), qsizetype(id.size())));
}

void CommandRegistry::buildMenus(QMenuBar *bar, std::span<const MenuSpec> menus)
{
    // Any menu id that appears as an item of another menu is a submenu, and it is only reached
    // through its parent, never added to the bar directly.
    QSet<QByteArray> submenus;
    for (const MenuSpec &menu : menus)
        for (const char *item : menu.items)
            submenus.insert(QByteArray(item));
    QHash<QByteArray, QMenu *> made;
    const std::function<QMenu *(const MenuSpec &, QWidget *)> build
        = [&](const MenuSpec &spec, QWidget *parent) {
              auto *menu = new QMenu(translated(spec.caption), parent);
              menu->setObjectName(QLatin1String(spec.id));
              made.insert(QByteArray(spec.id), menu);
              for (const char *item : spec.items) {
                  if (QByteArrayView(item) == MenuSeparator) {
                      menu->addSeparator();
                  } else if (QAction *command = action(item)) {
                      menu->addAction(command);
                  } else {
                      for (const MenuSpec &sub : menus)
                          if (QByteArrayView(item) == sub.id)
                              menu->addMenu(build(sub, menu));
                  }
              }
              // The menu widget itself, so that the menu bar's own enabling
              // (after a run) does not bring a menu back that its rule keeps
              // disabled.
              if (spec.enabled)
                  widgets_.push_back({ menu, spec.enabled });
              return menu;
          };
    for (const MenuSpec &spec : menus)
        if (!submenus.contains(QByteArray(spec.id)))
            bar->addMenu(build(spec, bar));
    refresh();
}

template <typename Container>
void CommandRegistry::addItems(
    Container *container, std::span<const char *const> items, const std::function<bool(const char *)> &filter)
{
    for (const char *item : items) {
        if (QByteArrayView(item) == MenuSeparator)
            container->addSeparator();
        else if (QAction *command = action(item); command && (!filter || filter(item)))
            container->addAction(command);
    }
}

void CommandRegistry::fillMenu(
    QMenu *menu, std::span<const char *const> items, const std::function<bool(const char *)> &filter)
{
    menu->clear();
    addItems(menu, items, filter);
}

QToolBar *CommandRegistry::buildToolbar(const ToolbarTable &table)
{
    auto *toolbar = new QToolBar(translated(table.caption), owner_);
    toolbar->setObjectName(QLatin1String(table.id));
    addItems(toolbar, table.items, {});
    return toolbar;
}

void CommandRegistry::updateContext(const std::function<void(CommandContext &)> &change)
{
    // change edits a copy, so comparing it with context_ tells whether anything changed and
    // whether refresh is needed.
    CommandContext next = context_;
    change(next);
    if (next == context_)
        return;
    context_ = next;
    refresh();
}

void CommandRegistry::refresh()
{
    const auto apply = [this](const auto &entries) {
        for (const auto &entry : entries)
            if (entry.target)
                entry.target->setEnabled(isCommandEnabled(entry.rule, context_));
    };
    apply(actions_);
    apply(widgets_);
}
