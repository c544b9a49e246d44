#include "gui/widgets/tavlon_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tavlon::gui {

CTavlonButton::CTavlonButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
}

QSize CTavlonButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize text = metrics.size(Qt::TextShowMnemonic, this->text());
    return {std::max(75, text.width() + 20), std::max(23, text.height() + 10)};
}

void CTavlonButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CTavlonButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CTavlonButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = rect().adjusted(0, 0, -1, -1);
    const QPalette& pal = palette();
    const bool down = isDown() || isChecked();
    const bool raised = isEnabled() && (hovered_ || hasFocus() || isDefault());

    painter.fillRect(rect(), down ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    if (down || raised) {
        const QColor light = pal.color(QPalette::Light);
        const QColor dark = pal.color(QPalette::Dark);
        painter.setPen(down ? dark : light);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(down ? light : dark);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }
    if (isDefault() && isEnabled()) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawRect(box);
    }

    QRect textRect = rect();
    if (down)
        textRect.translate(1, 1);
    painter.setPen(isEnabled() ? QColor::fromRgb(kTextColour)
                               : pal.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace tavlon::gui
