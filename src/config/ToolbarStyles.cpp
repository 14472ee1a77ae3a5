#include "config/ToolbarStyles.h"

namespace ToolbarStyles {

namespace {

// One sheet for the toolbars, the menu bar and the menus, in the given
// colours: bar, its lower gradient end, text, hover, pressed.
QString sheet(const char *bar, const char *barEnd, const char *text, const char *hover, const char *pressed)
{
    return QStringLiteral(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
        " border: 1px solid %2; spacing: 2px; }"
        "QToolBar QToolButton { color: %3; border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
        "QToolBar QToolButton:hover { background: %4; border-color: %5; }"
        "QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: %5; }"
        "QToolBar QToolButton:disabled { color: gray; }"
        "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3; }"
        "QMenuBar::item:selected { background: %4; }"
        "QMenuBar::item:disabled { color: gray; }"
        "QMenu { background: %1; color: %3; border: 1px solid %2; }"
        "QMenu::item:selected { background: %4; }"
        "QMenu::item:disabled { color: gray; }")
        .arg(QLatin1String(bar), QLatin1String(barEnd), QLatin1String(text), QLatin1String(hover),
            QLatin1String(pressed));
}

} // namespace

const QList<Style> &all()
{
    static const QList<Style> styles = {
        { QStringLiteral("Desktop"), QString(), false },
        { QStringLiteral("Tavrel Silver"), sheet("#f4f4f6", "#d4d5d9", "#1b1b1b", "#ffe6a0", "#f8c860"), false },
        { QStringLiteral("Office 2003 Blue"), sheet("#e3efff", "#9ebef5", "#0a1e46", "#ffeec2", "#fec56e"), false },
        { QStringLiteral("Office 2003 Olive"), sheet("#f3f6e4", "#b6c48c", "#20260c", "#ffeec2", "#fec56e"), false },
        { QStringLiteral("Chocolate"), sheet("#e9d8c6", "#a47c5b", "#2b1608", "#f5e2b8", "#d1a36f"), false },
        { QStringLiteral("Arctic"), sheet("#ffffff", "#c8dcef", "#10253b", "#dcebfa", "#a8c8e8"), false },
        { QStringLiteral("SoftSand"), sheet("#f7f1e3", "#dccca4", "#302614", "#efe0b8", "#d6c08a"), false },
        { QStringLiteral("Dark"), sheet("#353535", "#262626", "#e6e6e6", "#4a4a4a", "#5a6e8c"), true },
    };
    return styles;
}

int validIndex(int stored)
{
    return stored >= 0 && stored < all().size() ? stored : 0;
}

} // namespace ToolbarStyles
