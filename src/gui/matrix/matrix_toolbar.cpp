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

QPixmap MatrixToolImage(int commandId) {
    QPixmap picture(kImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (commandId == ID_MATRIX_VIEW_TEXT) {
        // An open book with lines of text, and a hand's finger pointing into it.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 1.5, 12, 9));
        painter.drawLine(QPointF(7.5, 1.5), QPointF(7.5, 10.5));
        painter.setPen(QPen(QColor(0x40, 0x60, 0xC0), 1));
        for (double y : {4.0, 6.0, 8.0}) {
            painter.drawLine(QPointF(3, y), QPointF(6, y));
            painter.drawLine(QPointF(9, y), QPointF(12, y));
        }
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
        painter.drawEllipse(QPointF(6, 6), 4.5, 4.5);
        painter.setPen(QPen(QColor(0x60, 0x40, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    }
    painter.end();
    return picture;
}

MatrixToolBar::MatrixToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(kImageSize);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto add = [this](int id, const char* prompt) {
        QAction* action = addAction(QIcon(MatrixToolImage(id)), QString());
        action->setStatusTip(QString::fromLatin1(prompt));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
        return action;
    };
    viewText_ = add(ID_MATRIX_VIEW_TEXT, "View original text at this location");
    magnify_ = add(ID_MATRIX_MAGNIFY, "Magnify text at this location");
}

QAction* MatrixToolBar::Action(int commandId) const {
    if (commandId == ID_MATRIX_VIEW_TEXT)
        return viewText_;
    if (commandId == ID_MATRIX_MAGNIFY)
        return magnify_;
    return nullptr;
}

bool MatrixToolBar::eventFilter(QObject* watched, QEvent* event) {
    // The buttons speak only through the status bar.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}

} // namespace tavlon::gui
