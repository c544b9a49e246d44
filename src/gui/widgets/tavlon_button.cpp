/*
 * Paints a push button by hand: paintEvent fills the face, draws a bevelled edge with DrawEdge,
 * then the text and, when focused, the style's focus rectangle. enterEvent and leaveEvent keep
 * hovered_ current and repaint, so paintEvent can lighten the face under the mouse.
 */
#include "gui/widgets/tavlon_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tavlon::gui {

TavlonButton::TavlonButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
}

QSize TavlonButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QSize text = metrics.size(Qt::TextShowMnemonic, this->text());
    // Text size plus 20 by 10 pixels of padding, never below 75 by 23: text 40 pixels wide gives
    // 75, text 60 wide gives 80.
    return {std::max(75, text.width() + 20), std::max(23, text.height() + 10)};
}

void TavlonButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void TavlonButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

namespace {

// The edge as filled strips one logical pixel wide, not as lines: at a fractional scale a
// line on a pixel boundary can round away and leave a side without its border.
void DrawEdge(QPainter& painter, const QRect& box, const QColor& topLeft,
              const QColor& bottomRight) {
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
}

} // namespace

void TavlonButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // A checked button draws pressed, like one held down.
    const bool down = isDown() || isChecked();

    QColor face = pal.color(QPalette::Button);
    if (down)
        face = pal.color(QPalette::Midlight);
    else if (hovered_ && isEnabled())
        face = face.lighter(106);
    painter.fillRect(rect(), face);

    QRect box = rect();
    // The default button gets a one-pixel shadow frame first; the bevel is then drawn one pixel
    // inside it.
    if (isDefault() && isEnabled()) {
        DrawEdge(painter, box, pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
        box.adjust(1, 1, -1, -1);
    }
    // Pressed shows one flat dark edge; raised shows a light and shadow outer edge with a midlight
    // and dark inner edge, which together make the bevel.
    if (down) {
        DrawEdge(painter, box, pal.color(QPalette::Dark), pal.color(QPalette::Dark));
    } else {
        DrawEdge(painter, box, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        DrawEdge(painter, box.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight),
                 pal.color(QPalette::Dark));
    }

    QRect textRect = rect();
    // The text moves one pixel down and right while pressed, so it seems to sink with the face.
    if (down)
        textRect.translate(1, 1);
    painter.setPen(isEnabled() ? QColor::fromRgb(kTextColour)
                               : pal.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    // The focus rectangle is inset 4 pixels, so it stays inside the two-pixel bevel and the
    // default frame.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace tavlon::gui
