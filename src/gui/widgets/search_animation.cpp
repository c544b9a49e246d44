#include "gui/widgets/search_animation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavlon::gui {

namespace {

constexpr int kOpeningFrames = 5; // frames 0..4 open the book; the rest turn a page

const QColor kCover(0x80, 0x30, 0x20);
const QColor kPage(0xFA, 0xF4, 0xE0);
const QColor kInk(0x60, 0x60, 0x60);

// A page hinged on the spine at x = spineX, leaning by `open` (1 lies flat to the right, -1
// flat to the left, 0 stands upright, seen from above as a narrow sliver).
QPolygonF PagePolygon(double spineX, double top, double bottom, double halfWidth, double open) {
    const double reach = halfWidth * open;
    const double lift = (1.0 - std::abs(open)) * (bottom - top) * 0.12;
    return QPolygonF({QPointF(spineX, top), QPointF(spineX + reach, top - lift),
                      QPointF(spineX + reach, bottom - lift), QPointF(spineX, bottom)});
}

void DrawLines(QPainter& painter, const QRectF& page) {
    painter.setPen(QPen(kInk, 1));
    for (double y = page.top() + 4; y < page.bottom() - 3; y += 4)
        painter.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
}

} // namespace

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &SearchAnimation::Advance);
}

void SearchAnimation::Play(int first, int last) {
    first_ = std::clamp(first, 0, kFrameCount - 1);
    last_ = std::clamp(last, first_, kFrameCount - 1);
    SeekTo(first_);
    timer_.start();
}

void SearchAnimation::Stop() {
    timer_.stop();
    SeekTo(0);
}

void SearchAnimation::SeekTo(int frame) {
    frame_ = std::clamp(frame, 0, kFrameCount - 1);
    update();
}

void SearchAnimation::Advance() {
    SeekTo(frame_ >= last_ ? first_ : frame_ + 1);
}

QSize SearchAnimation::sizeHint() const {
    return {48, 40};
}

void SearchAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawFrame(painter, rect(), frame_);
}

void SearchAnimation::DrawFrame(QPainter& painter, const QRect& area, int frame) {
    frame = std::clamp(frame, 0, kFrameCount - 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(area).adjusted(3, 6, -3, -3);
    const double spineX = box.center().x();
    const double halfWidth = box.width() / 2 - 2;
    const double top = box.top() + 2;
    const double bottom = box.bottom() - 2;

    // The cover under the pages.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCover);
    painter.drawRoundedRect(box, 2, 2);

    painter.setPen(QPen(kInk, 1));
    painter.setBrush(kPage);
    if (frame < kOpeningFrames) {
        // Opening: the left half lies flat, the right-hand block rises from the left and falls
        // open to the right.
        const double open = -1.0 + 2.0 * frame / (kOpeningFrames - 1);
        const QRectF left(spineX - halfWidth, top, halfWidth, bottom - top);
        painter.drawRect(left);
        DrawLines(painter, left);
        painter.setPen(QPen(kInk, 1));
        painter.setBrush(kPage);
        painter.drawPolygon(PagePolygon(spineX, top, bottom, halfWidth, open));
        if (open > 0.5)
            DrawLines(painter, QRectF(spineX, top, halfWidth * open, bottom - top));
    } else {
        // Both halves lie open; one page travels from right to left over twenty frames, so
        // frame 24 leads back into frame 5.
        const QRectF left(spineX - halfWidth, top, halfWidth, bottom - top);
        const QRectF right(spineX, top, halfWidth, bottom - top);
        painter.drawRect(left);
        painter.drawRect(right);
        DrawLines(painter, left);
        DrawLines(painter, right);
        const int step = frame - kOpeningFrames; // 0..19
        const double angle = M_PI * step / (kFrameCount - kOpeningFrames);
        const double open = std::cos(angle);
        painter.setPen(QPen(kInk, 1));
        painter.setBrush(kPage.darker(100 + static_cast<int>(25 * std::sin(angle))));
        painter.drawPolygon(PagePolygon(spineX, top, bottom, halfWidth, open));
    }
    painter.setPen(QPen(kCover.darker(), 2));
    painter.drawLine(QPointF(spineX, top - 1), QPointF(spineX, bottom + 1));
    painter.restore();
}

} // namespace tavlon::gui
