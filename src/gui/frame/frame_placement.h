#pragma once
// Where the main window opens: the saved normal rectangle (work-area coordinates), moved back so
// that at least an icon's width and height of it stay on the screen. And where the other
// windows open: no larger than the screen's free area and wholly on it, so that a large scale
// factor never puts a title bar out of reach.

#include "gui/base/settings.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace tavlon::gui {

// The window rectangle (screen coordinates) for a saved placement: no larger than the work
// area and its top not above it.
QRect RestoredGeometry(const FramePlacement& placement, const QRect& workArea,
                       const QSize& screenSize, int iconSize);

// The placement to save for a normal rectangle in screen coordinates.
FramePlacement PlacementOf(const QRect& normalGeometry, const QRect& workArea, ShowState showState);

// The wanted rectangle made no larger than the available one and moved onto it (the top-left
// corner wins when it cannot all fit). An empty available rectangle leaves it as it is.
QRect FitOnScreen(const QRect& wanted, const QRect& available);

// The size a window opens at: the wanted size, but no more than nine tenths of the available
// area, which leaves room for the title bar and frame the window manager adds.
QSize OpeningSize(const QSize& wanted, const QSize& available);

// Resizes window to OpeningSize of the free area of its screen (that of over when given),
// centres it on over (on the screen when none) and keeps it on that screen.
void PlaceOnScreen(QWidget* window, const QSize& wanted, const QWidget* over = nullptr);

} // namespace tavlon::gui
