#pragma once

#include "runner/ProgramList.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

// Makes the program list's actions and puts them into the "&TeX" menu
// (mnuTeX), the toolbar ToolbarTex and a hidden holder widget, so their
// shortcut keys also work where the menu bar does not reach (the editor).
// Triggering an action emits programChosen with the entry's slot.
class TeXMenuBuilder : public QObject {
    Q_OBJECT
public:
    static constexpr char Category[] = "&TeX";

    TeXMenuBuilder(QMenu *mnuTeX, QToolBar *ToolbarTex, QWidget *shortcutHolder, QObject *parent = nullptr);
    // The same for another list (the macros): the actions' category and
    // the start of their objectNames.
    void setKind(const QString &category, const QString &idPrefix);
    QString category() const { return category_; }

    // ImageListPrg: loads the program icons (ProgramIconFiles); a file
    // that does not load is skipped, so later icons move up one index.
    // The top-left pixel's colour becomes transparent.
    void loadIcons(const QStringList &iconFiles);
    const QList<QIcon> &icons() const { return icons_; }
    // The icon of an index; a null icon when out of range.
    QIcon icon(int index) const;

    // Drops the previous program actions and makes one per entry in list
    // order: objectName the entry's id, caption and hint the entry's
    // caption, the "category" property "&TeX", data the slot, its shortcut
    // and icon. Each is stored as the slot's Action and added to the holder
    // widget. Whoever owns the window's commands enables them.
    QList<QAction *> BuildProgramActions(ProgramList &list);

    // Empties and refills the menu and the toolbar from the program
    // actions. Toolbar buttons show their captions when showCaptions is set.
    void BuildTeXMenu(bool showCaptions);
    // A further menu that gets the program actions with the TeX menu (the
    // editor context menu's hidden "tex" item).
    void setShortcutMenu(QMenu *menu);

    QList<QAction *> actions() const;

Q_SIGNALS:
    void programChosen(int slot);

private:
    QPointer<QMenu> menu_;
    QPointer<QMenu> shortcutMenu_;
    QPointer<QToolBar> toolbar_;
    QPointer<QWidget> holder_;
    QList<QPointer<QAction>> actions_;
    QList<QIcon> icons_;
    QString category_ = QString::fromLatin1(Category);
    QString idPrefix_ = QStringLiteral("mnuTeX");
};
