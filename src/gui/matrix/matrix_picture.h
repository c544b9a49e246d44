#pragma once
// A code matrix as a picture file: the printed page's heading and rule over the matrix as the
// window shows it, in the window's colours on white. PNG is drawn at three pixels to the unit;
// SVG and PDF are vector drawings whose letters stay text (the PDF embeds its fonts), so a
// reader can search and copy them. Sizes are in hundredths of an inch, the units the printed
// page is laid out in (a letter is 12 of them high).

#include "base/picture_format.h"
#include "els/matrix_layout.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tavlon::gui {

class MatrixPainter;
struct MatrixFont;

inline constexpr double kPngPixelsPerUnit = 3.0;

// The view a matrix window opens with: the matrix alone, but never narrower than the window's
// narrowest (12 cells) nor wider than its first width (60 cells; a wider matrix is drawn whole).
MatrixView OpeningView(const MatrixContent& content);

// The picture's size in units.
QSize MatrixPictureSize(const MatrixFont& font, const MatrixContent& content,
                        const MatrixView& view);

// The bytes of the picture file; empty when it cannot be drawn.
QByteArray EncodeMatrixPicture(PictureFormat format, const MatrixPainter& matrix,
                               const MatrixFont& font, const MatrixContent& content,
                               const MatrixView& view);

// Draws the picture in the format its suffix names and writes it to path as a file the user
// named is written. False, with error set, on failure.
bool WriteMatrixPicture(const QString& path, const MatrixPainter& matrix, const MatrixFont& font,
                        const MatrixContent& content, const MatrixView& view, QString* error);

} // namespace tavlon::gui
