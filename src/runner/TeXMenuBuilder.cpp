#include "runner/TeXMenuBuilder.h"

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

TeXMenuBuilder::TeXMenuBuilder(QMenu *mnuTeX, QToolBar *ToolbarTex, QWidget *shortcutHolder, QObject *parent)
    : QObject(parent), menu_(mnuTeX), toolbar_(ToolbarTex), holder_(shortcutHolder)
{
}

void TeXMenuBuilder::setKind(const QString &category, const QString &idPrefix)
{
    category_ = category;
    idPrefix_ = idPrefix;
}

void TeXMenuBuilder::loadIcons(const QStringList &iconFiles)
{
    icons_.clear();
    for (const QString &file : iconFiles) {
        const QImage image(file);
        if (image.isNull())
            continue;
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0), Qt::MaskInColor)));
        icons_.append(QIcon(pixmap));
    }
}

QIcon TeXMenuBuilder::icon(int index) const
{
    return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon();
}

QList<QAction *> TeXMenuBuilder::BuildProgramActions(ProgramList &list)
{
    for (const QPointer<QAction> &old : std::as_const(actions_))
        delete old.data();
    actions_.clear();

    QList<QAction *> made;
    for (const ProgramActionSpec &spec : ProgramActionSpecs(list, idPrefix_)) {
        auto *action = new QAction(spec.caption, holder_ ? static_cast<QObject *>(holder_) : this);
        action->setObjectName(spec.id);
        action->setToolTip(spec.caption);
        action->setStatusTip(spec.caption);
        action->setProperty("category", category_);
        action->setData(spec.slot);
        if (spec.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(spec.shortcut));
        action->setIcon(icon(spec.icon));
        const int slot = spec.slot;
        connect(action, &QAction::triggered, this, [this, slot] { Q_EMIT programChosen(slot); });
        if (holder_)
            holder_->addAction(action);
        list.entry(spec.slot).Action = action;
        actions_.append(action);
        made.append(action);
    }
    return made;
}

void TeXMenuBuilder::setShortcutMenu(QMenu *menu)
{
    shortcutMenu_ = menu;
}

void TeXMenuBuilder::BuildTeXMenu(bool showCaptions)
{
    if (toolbar_) {
        toolbar_->clear();
        toolbar_->setToolButtonStyle(showCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    if (menu_)
        menu_->clear();
    if (shortcutMenu_)
        shortcutMenu_->clear();
    for (QAction *action : actions()) {
        if (toolbar_)
            toolbar_->addAction(action);
        if (menu_)
            menu_->addAction(action);
        if (shortcutMenu_)
            shortcutMenu_->addAction(action);
    }
}

QList<QAction *> TeXMenuBuilder::actions() const
{
    QList<QAction *> live;
    for (const QPointer<QAction> &action : actions_)
        if (action)
            live.append(action.data());
    return live;
}
