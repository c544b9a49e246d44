#pragma once
// The printed page of a code matrix: a heading with the row width, a rule under it, the legend
// (the words in their colours, their skips and places, the matrix's size and range), and the
// matrix as the window lays it out, centred across the page. Pictures are this page at full
// size.

#include "els/matrix_layout.h"
#include "els/matrix_legend.h"

#include <QSizeF>
#include <QTransform>

class QPainter;

namespace tavlon::gui {

class MatrixPainter;
struct MatrixFont;

// What a page shows: the matrix (painter, font and content), laid out as view, with the legend.
struct MatrixPage {
    const MatrixPainter& matrix;
    MatrixView view;
    const MatrixLegend* legend = nullptr; // none: no legend
};

// The heading of the page.
QString MatrixPageHeading(int lineLength);

// The size the page's content takes at full size, in hundredths of an inch: the heading, the
// legend or the matrix, whichever is wider, and the height from the top of the page to the
// matrix's foot.
QSizeF MatrixPageExtent(const MatrixPage& page);

// Paints the page onto painter, whose device has the printable size (device pixels) and
// resolution given. Returns where the matrix painter's coordinates went on the device.
QTransform PaintMatrixPage(QPainter& painter, const QSizeF& printable, double dpiX, double dpiY,
                           const MatrixPage& page);

} // namespace tavlon::gui
