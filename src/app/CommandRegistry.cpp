#include "app/CommandRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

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
        if (spec.keys != QKeyCombination())
            action->setShortcut(QKeySequence(spec.keys));
        if (spec.flags & CommandSpec::EditorKeys)
            action->setShortcutContext(Qt::WidgetShortcut);
        action->setCheckable(spec.flags & CommandSpec::Checkable);
        action->setVisible(!(spec.flags & CommandSpec::Hidden));
        byId_.insert(QByteArray(spec.id), action);
        entries_.push_back({ action, spec.enabled });
    }
    refresh();
}

void CommandRegistry::adopt(QAction *action, EnabledRule rule)
{
    entries_.push_back({ action, rule });
    connect(action, &QObject::destroyed, this,
        [this] { std::erase_if(entries_, [](const Entry &entry) { return entry.action.isNull(); }); });
    action->setEnabled(isCommandEnabled(rule, context_));
}

QAction *CommandRegistry::action(std::string_view id) const
{
    return byId_.value(QByteArray(id.data(), qsizetype(id.size())));
}

void CommandRegistry::buildMenus(QMenuBar *bar, std::span<const MenuSpec> menus)
{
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
              if (spec.disabledWhenEmpty)
                  disabledWhenEmpty_.append(menu);
              return menu;
          };
    for (const MenuSpec &spec : menus)
        if (!submenus.contains(QByteArray(spec.id)))
            bar->addMenu(build(spec, bar));
    refresh();
}

void CommandRegistry::fillMenu(
    QMenu *menu, std::span<const char *const> items, const std::function<bool(const char *)> &filter)
{
    menu->clear();
    for (const char *item : items) {
        if (QByteArrayView(item) == MenuSeparator)
            menu->addSeparator();
        else if (QAction *command = action(item); command && (!filter || filter(item)))
            menu->addAction(command);
    }
}

void CommandRegistry::updateContext(const std::function<void(CommandContext &)> &change)
{
    CommandContext next = context_;
    change(next);
    if (next == context_)
        return;
    context_ = next;
    refresh();
    Q_EMIT contextChanged(context_);
}

void CommandRegistry::refresh()
{
    for (const Entry &entry : entries_)
        if (entry.action)
            entry.action->setEnabled(isCommandEnabled(entry.rule, context_));
    // The menu widget itself, so that the menu bar's own enabling (during a
    // run) does not bring an empty menu back.
    for (const QPointer<QMenu> &menu : std::as_const(disabledWhenEmpty_))
        if (menu)
            menu->setEnabled(!menu->isEmpty());
}
