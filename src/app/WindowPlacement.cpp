#include "app/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// The strip along the window's top edge the user drags it by.
QRect titleBar(const QRect &window)
{
    return QRect(window.left(), window.top(), window.width(), 24);
}

// Enough of the title bar on a screen to grab it.
bool reachable(const QRect &window, const QRect &screen)
{
    const QRect visible = titleBar(window).intersected(screen);
    return visible.width() >= 64 && visible.height() >= 8;
}

} // namespace

QRect fit(const QRect &stored, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return stored;
    for (const QRect &screen : screens)
        if (reachable(stored, screen) && stored.width() >= minimumWidth && stored.height() >= minimumHeight
            && stored.width() <= screen.width() && stored.height() <= screen.height())
            return stored;
    // The screen the window mostly lies on, else the first.
    const QRect *target = &screens.first();
    for (const QRect &screen : screens)
        if (reachable(stored, screen)) {
            target = &screen;
            break;
        }
    const int width = std::clamp(stored.width(), std::min(minimumWidth, target->width()), target->width());
    const int height = std::clamp(stored.height(), std::min(minimumHeight, target->height()), target->height());
    const int left = std::clamp(stored.left(), target->left(), target->right() + 1 - width);
    const int top = std::clamp(stored.top(), target->top(), target->bottom() + 1 - height);
    return QRect(left, top, width, height);
}

} // namespace WindowPlacement
