#pragma once
// The printed page of a code matrix: a heading with the row width, a rule under it, and the
// matrix as the window lays it out, in the paler print colours, centred across the page.

#include "els/matrix_layout.h"

#include <QSizeF>

class QPainter;

namespace tavlon::gui {

class MatrixPainter;
struct MatrixFont;

// The heading of the page.
QString MatrixPageHeading(int lineLength);

// The size the page's content takes at full size, in hundredths of an inch: the heading or the
// matrix, whichever is wider, and the height from the top of the page to the matrix's foot.
QSizeF MatrixPageExtent(const MatrixFont& font, const MatrixContent& content,
                        const MatrixView& view);

// Paints the page onto painter, whose device has the printable size (device pixels) and
// resolution given. painter must paint with the print colours; view is the window's layout.
void PaintMatrixPage(QPainter& painter, const QSizeF& printable, double dpiX, double dpiY,
                     const MatrixPainter& matrix, const MatrixFont& font,
                     const MatrixContent& content, const MatrixView& view);

} // namespace tavlon::gui
