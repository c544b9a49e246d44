#pragma once
// The histogram of a significance test: a bar for each bin of the controls' best proximities,
// a grey bar for the controls that found no result, and the real search's best marked by a
// line in its own colour. DrawSignificanceChart paints it onto any QPainter, so the window, a
// PNG and an SVG show the same picture.

#include "significance/significance_chart.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;
class QRectF;

namespace tavlon::gui {

inline const QColor kChartBarColour(70, 110, 170);
inline const QColor kChartNoResultColour(160, 160, 160);
inline const QColor kChartRealColour(214, 39, 40);

// Paints chart into area (white background, axes, bars, labels, the real value's line), with
// its caption above when withCaption (a picture file says what it shows; the window has it in
// its labels).
void DrawSignificanceChart(QPainter& painter, const QRectF& area,
                           const SignificanceHistogram& chart, bool withCaption = false);

class SignificanceChartView : public QWidget {
    Q_OBJECT
public:
    explicit SignificanceChartView(QWidget* parent = nullptr);

    void SetHistogram(std::optional<SignificanceHistogram> chart);
    const std::optional<SignificanceHistogram>& Histogram() const { return chart_; }

    QSize sizeHint() const override { return {560, 300}; }
    QSize minimumSizeHint() const override { return {240, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SignificanceHistogram> chart_;
};

} // namespace tavlon::gui
