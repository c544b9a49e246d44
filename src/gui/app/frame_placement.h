#pragma once
// Where the main window opens: the saved normal rectangle (work-area coordinates), moved back so
// that at least an icon's width and height of it stay on the screen.

#include "gui/app/settings.h"

#include <QRect>
#include <QSize>

namespace tavlon::gui {

// The window rectangle (screen coordinates) for a saved placement.
QRect RestoredGeometry(const FramePlacement& placement, const QRect& workArea,
                       const QSize& screenSize, int iconSize);

// The placement to save for a normal rectangle in screen coordinates.
FramePlacement PlacementOf(const QRect& normalGeometry, const QRect& workArea, ShowState showState);

} // namespace tavlon::gui
