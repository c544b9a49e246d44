#pragma once
// Paints a matrix's legend: a line that names the row width, size, proximity and range, then
// each word as a square of its colour, the word in its colour and its skip and place, the
// entries flowing in rows across the width. The window's legend bar, the printed page and the
// pictures all paint it here.

#include "els/matrix_legend.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace tavlon::gui {

class MatrixLegendPainter {
public:
    MatrixLegendPainter(const MatrixLegend& legend, const QFont& font);

    // The height the legend takes when it flows across width.
    double Height(double width) const;
    // Paints it into area (its height as Height gives) in textColour.
    void Paint(QPainter& painter, const QRectF& area, const QColor& textColour) const;

private:
    struct Entry {
        QString word;
        QString details; // with the ": " that follows a word
        QColor colour;
        double wordWidth = 0;
        double width = 0;
    };
    double LineHeight() const;
    int Gap() const;

    const MatrixLegend& legend_;
    QFont font_;
    QFont bold_;
    std::vector<QString> summary_;
    std::vector<int> summaryWidths_;
    std::vector<Entry> entries_;
    double swatch_ = 0; // side of the colour square and the gap after it
};

} // namespace tavlon::gui
