#include "gui/matrix/matrix_picture.h"

#include "gui/base/picture_file.h"
#include "gui/matrix/matrix_painter.h"

#include "els/matrix_zoom.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace tavlon::gui {

namespace {

constexpr int kSideMargin = 20;   // units left and right of the page's content
constexpr int kBottomMargin = 25; // under the matrix, as much as above the heading

QTransform PaintPicture(QPainter& painter, const QSize& size, const MatrixPage& page) {
    painter.translate(kSideMargin, 0);
    const QSizeF printable(size.width() - 2 * kSideMargin, size.height());
    return PaintMatrixPage(painter, printable, 100.0, 100.0, page);
}

} // namespace

MatrixView OpeningView(const MatrixContent& content) {
    const MatrixSize cells = ViewCellsFor(content.columns, content.rows, content.lineLength);
    MatrixView view;
    view.visibleColumns = cells.width;
    view.visibleRows = cells.height;
    return view;
}

QSize MatrixPictureSize(const MatrixPage& page) {
    const QSizeF extent = MatrixPageExtent(page);
    return QSize(static_cast<int>(std::ceil(extent.width())) + 2 * kSideMargin,
                 static_cast<int>(std::ceil(extent.height())) + kBottomMargin);
}

QTransform MatrixPictureTransform(const MatrixPage& page) {
    // Painted once on a picture of one pixel per unit, for where the matrix went.
    const QSize size = MatrixPictureSize(page);
    QImage scratch(size, QImage::Format_RGB32);
    QPainter painter(&scratch);
    return PaintPicture(painter, size, page);
}

QByteArray EncodeMatrixPicture(PictureFormat format, const MatrixPage& page) {
    const QSize size = MatrixPictureSize(page);
    // The printed page's layout, at full size: a hundred units to the inch.
    const auto paint = [&](QPainter& painter) { PaintPicture(painter, size, page); };
    return EncodePicture(format, {QSizeF(size), kPngPixelsPerUnit, 100.0},
                         MatrixPageHeading(page.matrix.Content().lineLength), paint);
}

bool WriteMatrixPicture(const QString& path, const MatrixPage& page, QString* error) {
    const std::string name = path.toStdString();
    const std::optional<PictureFormat> format = PictureFormatOf(name);
    if (!format) {
        if (error)
            *error = "A picture is written as PNG, SVG or PDF: end the file name with .png, .svg "
                     "or .pdf.";
        return false;
    }
    std::string why;
    if (!WritePictureFile(name, EncodeMatrixPicture(*format, page), &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    return true;
}

} // namespace tavlon::gui
