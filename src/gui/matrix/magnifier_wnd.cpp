/*
 * Shows a still image of the view and a lens dragged over it. A left press takes a fresh image,
 * centres the lens on the pointer and shows it; each move during the drag hides the cursor and
 * moves the lens; the release hides the lens, brings back the glass cursor and takes a new image.
 * The lens is a child widget that paints the magnifier's LensSource square of that image stretched
 * over its whole size. With kZoomTenths 20 and kLensSize 100, a 50-pixel square fills 100 pixels.
 */
#include "gui/matrix/magnifier_wnd.h"

#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace tavlon::gui {

CMagnifierLens::CMagnifierLens(CMagnifierWnd& magnifier)
    : QWidget(&magnifier), magnifier_(magnifier) {
    setAttribute(Qt::WA_TransparentForMouseEvents); // the magnifier keeps the drag
    resize(CMagnifierWnd::kLensSize, CMagnifierWnd::kLensSize);
    hide();
}

void CMagnifierLens::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white); // image edges: the view's background
    const QPixmap& image = magnifier_.Image();
    if (!image.isNull()) {
        // LensSource is in widget units, but the image may carry a device pixel ratio. With ratio
        // 2, a source of (10,10,50,50) reads the image's pixels (20,20,100,100).
        const qreal ratio = image.devicePixelRatio();
        const QRect source = magnifier_.LensSource();
        const QRectF sourcePixels(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                                  source.height() * ratio);
        painter.drawPixmap(QRectF(rect()), image, sourcePixels);
    }
    // Two outlines, on the outer pixels and two inside, give the glass its rim.
    painter.setPen(QPen(Qt::black, 1));
    const int last = CMagnifierWnd::kLensSize - 1;
    // A 1-pixel pen draws a rectangle one pixel wider and taller than the rectangle given. Taking
    // one off each size puts the outer outline on pixels 0 to last.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(last, last)).adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(QPoint(2, 2), QPoint(last - 2, last - 2)).adjusted(0, 0, -1, -1));
}

CMagnifierWnd::CMagnifierWnd(std::function<QPixmap()> grabView, QWidget* parent)
    : QWidget(parent), grabView_(std::move(grabView)) {
    lens_ = new CMagnifierLens(*this);
    setCursor(MagnifierCursor());
    hide();
}

QCursor CMagnifierWnd::MagnifierCursor() {
    // A glass with a handle down to the right; the hot spot is the middle of the glass.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wider white strokes go under the black ones, so the glass stays visible on dark
    // backgrounds.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPointF(13, 11), 8, 8);
    painter.drawLine(QPointF(19, 17), QPointF(28, 26));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QPointF(13, 11), 8, 8);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19, 17), QPointF(27, 25));
    painter.end();
    // The hot spot (13,11) is the centre of the drawn glass.
    return QCursor(picture, 13, 11);
}

void CMagnifierWnd::RefreshImage() {
    if (grabView_)
        image_ = grabView_();
    update();
}

QRect CMagnifierWnd::LensSource() const {
    // The side is 100 * 10 / 20 = 50, and the inset is (100 - 50) / 2 = 25. This centres the
    // source square on the lens's own area, which is centred on the pointer.
    const int side = kLensSize * 10 / kZoomTenths;
    const int inset = (kLensSize - side) / 2;
    return QRect(lensCorner_.x() + inset, lensCorner_.y() + inset, side, side);
}

void CMagnifierWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull())
        painter.drawPixmap(0, 0, image_);
}

void CMagnifierWnd::MoveLens(const QPoint& pointer) {
    // The corner is chosen so the pointer sits at the lens's centre. A pointer at (200,120) gives
    // the corner (150,70) and the source (175,95,50,50), both centred on (200,120).
    lensCorner_ = pointer - QPoint(kLensSize / 2, kLensSize / 2);
    lens_->move(lensCorner_);
}

void CMagnifierWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The image is taken before the lens shows, so it matches the view as it is now and contains
    // no lens.
    RefreshImage();
    MoveLens(event->position().toPoint());
    dragging_ = true;
    lens_->show();
    lens_->raise();
    lens_->update();
}

void CMagnifierWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    setCursor(Qt::BlankCursor); // the lens is the pointer while it moves
    MoveLens(event->position().toPoint());
    lens_->update();
}

void CMagnifierWnd::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons, and releases without a drag, go to the base class.
    if (event->button() != Qt::LeftButton || !dragging_)
        return QWidget::mouseReleaseEvent(event);
    lens_->hide();
    dragging_ = false;
    setCursor(MagnifierCursor());
    // A new image is taken after the lens is hidden.
    RefreshImage();
}

} // namespace tavlon::gui
