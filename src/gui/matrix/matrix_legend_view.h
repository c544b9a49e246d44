#pragma once
// The legend under a code matrix: its words in their colours with their skips and places, and
// the matrix's row width, size, proximity and range, in the window's own font.

#include "els/matrix_legend.h"

#include <QWidget>

namespace tavlon::gui {

class MatrixLegendView : public QWidget {
    Q_OBJECT
public:
    explicit MatrixLegendView(QWidget* parent = nullptr);

    void SetLegend(MatrixLegend legend);
    const MatrixLegend& Legend() const { return legend_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kMargin = 4;
    MatrixLegend legend_;
};

} // namespace tavlon::gui
