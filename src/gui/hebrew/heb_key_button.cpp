/*
 * Draws the two kinds of on-screen key. HebKeyButton paints one of two prebuilt pixmaps, up or
 * down. PlainKeyButton draws a key cap and centres its caption on it. Both draw the focus frame
 * inside the cap.
 */
#include "gui/hebrew/heb_key_button.h"

#include "gui/hebrew/key_faces.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tavlon::gui {

namespace {

// Insets the style's focus frame two pixels on each side of the cap.
void DrawFocus(QPainter& painter, QWidget* button, const QRectF& cap) {
    QStyleOptionFocusRect option;
    option.initFrom(button);
    option.rect = cap.toAlignedRect().adjusted(2, 2, -2, -2);
    button->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, button);
}

} // namespace

HebKeyButton::HebKeyButton(const QString& caption, std::uint8_t letter, QSize size, QWidget* parent)
    : QAbstractButton(parent), caption_(caption), letter_(letter),
      up_(KeyFace(caption, letter, false, size)), down_(KeyFace(caption, letter, true, size)) {
    setObjectName("key_" + caption);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size);
}

QSize HebKeyButton::sizeHint() const {
    return size();
}

void HebKeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, isDown() ? down_ : up_);
    if (hasFocus()) {
        // Where the cap's top face is, up or down.
        const int sink = isDown() ? 2 : 0;
        // On a 40x40 key the up face's top runs from (2.5,1.5) to (37.5,36.5). Pressed, the same
        // band moves down 2 pixels.
        DrawFocus(painter, this, QRectF(rect()).adjusted(2.5, 1.5 + sink, -2.5, -3.5 + sink));
    }
}

PlainKeyButton::PlainKeyButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // Keeps the key from becoming a dialog's default button when it takes focus.
    setAutoDefault(false);
}

void PlainKeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A checked key, such as a held shift, draws as pressed.
    const bool down = isDown() || isChecked();
    const QRectF cap = DrawKeyCap(painter, rect(), down, isDefault());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(cap, Qt::AlignCenter, text());
    if (hasFocus())
        DrawFocus(painter, this, cap);
}

} // namespace tavlon::gui
