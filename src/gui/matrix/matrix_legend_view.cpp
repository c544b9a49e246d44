/*
 * Holds a copy of the legend and builds a new MatrixLegendPainter in the widget's font each time
 * it measures or paints. Both use the area inside a kMargin border on every side. Its height
 * follows its width, so a layout gives it just the rows the legend flows into at that width.
 */
#include "gui/matrix/matrix_legend_view.h"

#include "gui/matrix/matrix_legend_painter.h"

#include <QPainter>

#include <cmath>

namespace tavlon::gui {

MatrixLegendView::MatrixLegendView(QWidget* parent) : QWidget(parent) {
    setObjectName("matrixLegend");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    hide(); // until there is something to say
}

void MatrixLegendView::SetLegend(MatrixLegend legend) {
    legend_ = std::move(legend);
    // A legend without a row width has nothing to show, so the widget hides.
    setVisible(legend_.rowWidth > 0);
    updateGeometry();
    update();
}

int MatrixLegendView::heightForWidth(int width) const {
    const double height =
        MatrixLegendPainter(legend_, font()).Height(std::max(1, width - 2 * kMargin));
    return static_cast<int>(std::ceil(height)) + 2 * kMargin;
}

QSize MatrixLegendView::sizeHint() const {
    // The preferred width is the parent's width, at least 200, or 400 when there is no parent.
    const int width = std::max(200, parentWidget() ? parentWidget()->width() : 400);
    return {width, heightForWidth(width)};
}

QSize MatrixLegendView::minimumSizeHint() const {
    // A minimum width of 0 keeps the legend from holding the window wide; its minimum height is
    // what the current width needs.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void MatrixLegendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    MatrixLegendPainter(legend_, font()).Paint(painter, area, palette().color(QPalette::Text));
}

} // namespace tavlon::gui
