#pragma once

#include <QList>
#include <QString>

// The looks of the toolbars and menus: each a Qt style sheet, the first
// one the desktop's own style (no sheet).
namespace ToolbarStyles {

struct Style {
    QString name; // the entry of the style choice
    QString sheet;
    bool dark = false; // the whole window, the editor too, goes dark
};

const QList<Style> &all();

// A stored index outside the list selects the default, the desktop's style.
int validIndex(int stored);

} // namespace ToolbarStyles
