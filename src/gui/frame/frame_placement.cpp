#include "gui/frame/frame_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tavlon::gui {

QRect RestoredGeometry(const FramePlacement& placement, const QRect& workArea,
                       const QSize& screenSize, int iconSize) {
    // A damaged profile must not open a window too small to find.
    int width = std::max(placement.right - placement.left, 4 * iconSize);
    int height = std::max(placement.bottom - placement.top, 3 * iconSize);
    // Saved at a smaller scale factor or on a larger screen, it may not fit this one.
    if (!workArea.isEmpty()) {
        width = std::min(width, workArea.width());
        height = std::min(height, workArea.height());
    }
    const int x = std::min(placement.left + workArea.left(), screenSize.width() - iconSize);
    // Never above the work area: the title bar is what moves the window back.
    const int y = std::max(
        workArea.top(), std::min(placement.top + workArea.top(), screenSize.height() - iconSize));
    return {x, y, width, height};
}

FramePlacement PlacementOf(const QRect& normalGeometry, const QRect& workArea,
                           ShowState showState) {
    FramePlacement placement;
    placement.showState = showState;
    placement.left = normalGeometry.left() - workArea.left();
    placement.top = normalGeometry.top() - workArea.top();
    placement.right = placement.left + normalGeometry.width();
    placement.bottom = placement.top + normalGeometry.height();
    return placement;
}

QRect FitOnScreen(const QRect& wanted, const QRect& available) {
    if (available.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    const int x =
        std::max(available.left(), std::min(wanted.left(), available.right() + 1 - width));
    const int y =
        std::max(available.top(), std::min(wanted.top(), available.bottom() + 1 - height));
    return {x, y, width, height};
}

QSize OpeningSize(const QSize& wanted, const QSize& available) {
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo(available * 9 / 10);
}

void PlaceOnScreen(QWidget* window, const QSize& wanted, const QWidget* over) {
    const QWidget* anchor = over ? over->window() : nullptr;
    QScreen* screen = anchor && anchor->screen() ? anchor->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window->resize(OpeningSize(wanted, available.size()));

    // The frame the window manager adds counts: it is the title bar that must stay reachable.
    const QRect frame = window->frameGeometry();
    const QMargins margins(
        window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
        frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
    QRect box(QPoint(0, 0), window->size().grownBy(margins));
    box.moveCenter(anchor && anchor->isVisible() ? anchor->frameGeometry().center()
                                                 : available.center());
    window->move(FitOnScreen(box, available).topLeft());
}

} // namespace tavlon::gui
