/*
 * Turns Ctrl key presses and Ctrl wheel turns into a new zoom percent, leaving the stepping itself
 * to ZoomedIn and ZoomedOut, and scales a font to a zoom.
 */
#include "gui/base/zoom_gestures.h"

#include "els/matrix_zoom.h"

#include <QFont>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace tavlon::gui {

std::optional<int> ZoomForKey(const QKeyEvent& event, int zoom) {
    if (!(event.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return ZoomedIn(zoom);
    case Qt::Key_Minus:
        return ZoomedOut(zoom);
    case Qt::Key_0:
        return kMatrixZoomDefault;
    default:
        return std::nullopt;
    }
}

std::optional<int> ZoomForWheel(const QWheelEvent& event, int zoom) {
    if (!(event.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    const int delta = event.angleDelta().y();
    // A turn with no vertical change still counts as a zoom gesture and keeps the current zoom.
    // Any nonzero delta, however small, steps once.
    if (delta == 0)
        return zoom;
    return delta > 0 ? ZoomedIn(zoom) : ZoomedOut(zoom);
}

QFont ZoomedFont(const QFont& font, int zoom) {
    QFont zoomed = font;
    // Pixel sizes stay whole and at least 1: 13 pixels at zoom 150 gives 19. A font with neither
    // size set is returned unchanged.
    if (font.pixelSize() > 0)
        zoomed.setPixelSize(std::max(1, font.pixelSize() * zoom / 100));
    else if (font.pointSizeF() > 0)
        zoomed.setPointSizeF(font.pointSizeF() * zoom / 100.0);
    return zoomed;
}

} // namespace tavlon::gui
