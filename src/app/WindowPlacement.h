#pragma once

#include <QList>
#include <QRect>

// Where the main window goes at start from the stored position and size:
// a size no screen can hold, or no size at all, is brought within the
// screen, and a window whose title bar would lie off every screen (a screen
// since unplugged, a damaged setting) is moved onto the first one.
namespace WindowPlacement {

// The smallest size the window is given.
inline constexpr int minimumWidth = 320;
inline constexpr int minimumHeight = 240;

// stored: the settings' left, top, width and height; screens: the screens'
// available areas, the primary one first. Without screens the stored
// rectangle stays as it is.
QRect fit(const QRect &stored, const QList<QRect> &screens);

} // namespace WindowPlacement
