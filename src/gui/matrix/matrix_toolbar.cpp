/*
 * Draws the five button images with QPainter at run time and builds the toolbar that carries them.
 * Each action keeps its command id both as data and in actions_. A trigger re-emits that id
 * through commandTriggered, so the owner handles every button through one signal and can reach an
 * action by Action(id). An event filter on each button swallows tooltip events, so the status tip
 * is the only prompt.
 */
#include "gui/matrix/matrix_toolbar.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tavlon::gui {

namespace {

constexpr QSize kImageSize{15, 15}; // a 17 x 19 button with its border

} // namespace

// Each image starts as a transparent 15 x 15 pixmap, so an id that no branch below knows gives a
// blank image.
QPixmap MatrixToolImage(int commandId) {
    QPixmap picture(kImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (commandId == ID_MATRIX_VIEW_TEXT) {
        // An open book with lines of text, and a hand's finger pointing into it.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        painter.setBrush(Qt::white);
        // The .5 offsets put one-pixel lines on pixel centres, so they stay sharp with
        // antialiasing on.
        painter.drawRect(QRectF(1.5, 1.5, 12, 9));
        painter.drawLine(QPointF(7.5, 1.5), QPointF(7.5, 10.5));
        painter.setPen(QPen(QColor(0x40, 0x60, 0xC0), 1));
        // Three lines of text on each page, either side of the spine at x = 7.5.
        for (double y : {4.0, 6.0, 8.0}) {
            painter.drawLine(QPointF(3, y), QPointF(6, y));
            painter.drawLine(QPointF(9, y), QPointF(12, y));
        }
        // The finger is drawn after the book, so it covers the page it points into.
        QPainterPath finger;
        finger.moveTo(9, 14.5);
        finger.lineTo(9, 8);
        finger.lineTo(11, 8);
        finger.lineTo(11, 11);
        finger.lineTo(13.5, 11.5);
        finger.lineTo(13.5, 14.5);
        finger.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(0xF0, 0xD0, 0xA8));
        painter.drawPath(finger);
    } else if (commandId == ID_MATRIX_MAGNIFY) {
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(QColor(0xD8, 0xEC, 0xFF));
        // The lens has radius 4.5 around (6, 6). The handle starts at (9.5, 9.5), just outside the
        // rim, and runs to the lower right corner.
        painter.drawEllipse(QPointF(6, 6), 4.5, 4.5);
        painter.setPen(QPen(QColor(0x60, 0x40, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    } else if (commandId == ID_MATRIX_ZOOM_OUT || commandId == ID_MATRIX_ZOOM_IN) {
        // A small and a large letter-like square with a minus or a plus.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        // Both zoom images share this horizontal stroke; zoom in adds the vertical one, turning
        // the minus into a plus.
        painter.drawLine(QPointF(3, 7.5), QPointF(12, 7.5));
        if (commandId == ID_MATRIX_ZOOM_IN)
            painter.drawLine(QPointF(7.5, 3), QPointF(7.5, 12));
        painter.setPen(QPen(QColor(0x40, 0x60, 0xC0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, 14, 14));
    } else if (commandId == ID_MATRIX_ZOOM_FIT) {
        // Four corners pointing outwards round a square of letters.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        for (const QPointF corner :
             {QPointF(1, 1), QPointF(14, 1), QPointF(1, 14), QPointF(14, 14)}) {
            // Each corner's two strokes run 4 units toward the middle. For example, the corner
            // (14, 1) gives dx = -4 and dy = 4, so it draws lines to (10, 1) and (14, 5), an L
            // whose point faces outwards.
            const double dx = corner.x() < 7 ? 4 : -4, dy = corner.y() < 7 ? 4 : -4;
            painter.drawLine(corner, corner + QPointF(dx, 0));
            painter.drawLine(corner, corner + QPointF(0, dy));
        }
        painter.fillRect(QRectF(5, 5, 5, 5), QColor(0x40, 0x60, 0xC0));
    }
    // Painting ends before the pixmap is copied out as the return value. Without this, the
    // painter, destroyed only after the return, would still be active on it.
    painter.end();
    return picture;
}

MatrixToolBar::MatrixToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(kImageSize);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each button is made the same way; add returns the action, though every call here ignores it.
    const auto add = [this](int id, const char* prompt) {
        QAction* action = addAction(QIcon(MatrixToolImage(id)), QString());
        action->setStatusTip(QString::fromLatin1(prompt));
        action->setData(id);
        // id is captured by value, so each action emits its own command.
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        // The filter goes on the QToolButton made for the action, because a tooltip event goes to
        // the widget under the cursor.
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
        actions_[id] = action;
        return action;
    };
    add(ID_MATRIX_VIEW_TEXT, "View original text at this location");
    add(ID_MATRIX_MAGNIFY, "Magnify text at this location");
    addSeparator();
    add(ID_MATRIX_ZOOM_OUT, "Smaller letters (Ctrl+-)");
    add(ID_MATRIX_ZOOM_IN, "Larger letters (Ctrl+=)");
    add(ID_MATRIX_ZOOM_FIT, "Fit the matrix to the window");
}

// Returns nullptr for an id the constructor did not add.
QAction* MatrixToolBar::Action(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

// Returning true marks the ToolTip event as handled, so none is shown. Every other event goes on
// to QToolBar's own handling.
bool MatrixToolBar::eventFilter(QObject* watched, QEvent* event) {
    // The buttons speak only through the status bar.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}

} // namespace tavlon::gui
