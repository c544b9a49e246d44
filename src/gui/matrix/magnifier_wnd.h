#pragma once
// The magnifying glass of the code matrix: a window over the view that shows a still image of
// it, so the view seems unchanged, and a lens that is dragged over that image and shows the
// square under it twice as large.

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace tavlon::gui {

class CMagnifierWnd;

class CMagnifierLens : public QWidget {
    Q_OBJECT
public:
    explicit CMagnifierLens(CMagnifierWnd& magnifier);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CMagnifierWnd& magnifier_;
};

class CMagnifierWnd : public QWidget {
    Q_OBJECT
public:
    // grabView: a fresh image of the view's client area (without the magnifier).
    CMagnifierWnd(std::function<QPixmap()> grabView, QWidget* parent);

    static constexpr int kZoomTenths = 20; // magnification 2.0
    static constexpr int kLensSize = 100;  // pixels

    // Takes a fresh image of the view.
    void RefreshImage();
    const QPixmap& Image() const { return image_; }
    bool Dragging() const { return dragging_; }
    QPoint LensCorner() const { return lensCorner_; }
    CMagnifierLens* Lens() const { return lens_; }
    // The square of the image the lens shows, stretched over its whole size.
    QRect LensSource() const;

    // The cursor of the magnifying-glass mode.
    static QCursor MagnifierCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveLens(const QPoint& pointer);

    std::function<QPixmap()> grabView_;
    CMagnifierLens* lens_ = nullptr;
    QPixmap image_;
    bool dragging_ = false;
    QPoint lensCorner_;
};

} // namespace tavlon::gui
