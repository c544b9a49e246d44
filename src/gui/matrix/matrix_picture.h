#pragma once
// A code matrix as a picture file: the printed page's heading, rule and legend over the matrix
// as the window shows it, in the window's colours on white. PNG is drawn at three pixels to the
// unit; SVG and PDF are vector drawings whose letters stay text (the PDF embeds its fonts), so a
// reader can search and copy them. Sizes are in hundredths of an inch, the units the printed
// page is laid out in (a letter is 12 of them high).

#include "gui/matrix/matrix_print.h"

#include "base/picture_format.h"
#include "els/matrix_layout.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTransform>

namespace tavlon::gui {

inline constexpr double kPngPixelsPerUnit = 3.0;

// The view a new matrix window shows: the rectangle with some text around it (whole lines when
// a line is narrower).
MatrixView OpeningView(const MatrixContent& content);

// The picture's size in units.
QSize MatrixPictureSize(const MatrixPage& page);

// Where the matrix painter's coordinates go in the picture, in units.
QTransform MatrixPictureTransform(const MatrixPage& page);

// The bytes of the picture file; empty when it cannot be drawn.
QByteArray EncodeMatrixPicture(PictureFormat format, const MatrixPage& page);

// Draws the picture in the format its suffix names and writes it to path as a file the user
// named is written. False, with error set, on failure.
bool WriteMatrixPicture(const QString& path, const MatrixPage& page, QString* error);

} // namespace tavlon::gui
