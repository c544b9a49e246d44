/*
 * Draws a horizontal progress bar from a stored percentage that SetPos keeps within 0 to 100,
 * repainting only when the value changes.
 */
#include "gui/widgets/percent_bar.h"

#include <QPainter>

#include <algorithm>

namespace tavlon::gui {

PercentBar::PercentBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PercentBar::SetPos(int percent) {
    // 150 is kept as 100 and -5 as 0. Setting the same value again triggers no repaint.
    percent = std::clamp(percent, 0, 100);
    if (percent == pos_)
        return;
    pos_ = percent;
    update();
}

QSize PercentBar::sizeHint() const {
    return {200, fontMetrics().height() + 6};
}

QSize PercentBar::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8,
            fontMetrics().height() + 2};
}

void PercentBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // "%3d" pads to three places, so 40 shows as " 40%".
    const QString text = QString::asprintf("%3d%%", pos_);
    // At 40 % in a 250-pixel bar the done part is 100 pixels wide. At 0 the done part is empty,
    // and at 100 the rest is empty.
    const int split = pos_ * width() / 100;
    const QRect done(0, 0, split, height());
    const QRect rest(split, 0, width() - split, height());
    const QColor dark = QColor::fromRgb(kDoneBackground);
    const QColor light = QColor::fromRgb(kDoneText);

    // The text is drawn whole in each part, clipped to it, so a letter cut by the edge of the
    // done part shows both colours.
    const auto drawPart = [&](const QRect& part, const QColor& background, const QColor& ink) {
        // An empty part is skipped, so at 0 or 100 the text is drawn only once.
        if (part.isEmpty())
            return;
        painter.setClipRect(part);
        painter.fillRect(part, background);
        painter.setPen(ink);
        // The text is laid out in the whole widget, not in the part, so both drawings land on the
        // same pixels.
        painter.drawText(rect(), Qt::AlignCenter, text);
    };
    drawPart(done, dark, light);
    drawPart(rest, light, dark);
}

} // namespace tavlon::gui
