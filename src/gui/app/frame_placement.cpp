/*
 * Converts the main window's saved placement, kept relative to the work area, to and from screen
 * geometry. A restored window gets a minimum size and is moved back so that an icon-sized part of
 * it stays on the screen.
 */
#include "gui/app/frame_placement.h"

#include <algorithm>

namespace tavlon::gui {

QRect RestoredGeometry(const FramePlacement& placement, const QRect& workArea,
                       const QSize& screenSize, int iconSize) {
    // A damaged profile must not open a window too small to find.
    const int width = std::max(placement.right - placement.left, 4 * iconSize);
    const int height = std::max(placement.bottom - placement.top, 3 * iconSize);
    // Example: icon size 32, screen 1920x1080, work area at (0,0), saved left 3000: x = min(3000,
    // 1888) = 1888, leaving 32 pixels in view; widths under 128 become 128.
    const int x = std::min(placement.left + workArea.left(), screenSize.width() - iconSize);
    const int y = std::min(placement.top + workArea.top(), screenSize.height() - iconSize);
    return {x, y, width, height};
}

FramePlacement PlacementOf(const QRect& normalGeometry, const QRect& workArea,
                           ShowState showState) {
    FramePlacement placement;
    placement.showState = showState;
    placement.left = normalGeometry.left() - workArea.left();
    placement.top = normalGeometry.top() - workArea.top();
    // Right and bottom are left and top plus the size, so RestoredGeometry's right minus left
    // gives back the saved width.
    placement.right = placement.left + normalGeometry.width();
    placement.bottom = placement.top + normalGeometry.height();
    return placement;
}

} // namespace tavlon::gui
