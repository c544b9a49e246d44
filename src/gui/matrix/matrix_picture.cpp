#include "gui/matrix/matrix_picture.h"

#include "gui/base/picture_file.h"
#include "gui/matrix/matrix_painter.h"
#include "gui/matrix/matrix_print.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace tavlon::gui {

namespace {

constexpr int kSideMargin = 20;   // units left and right of the page's content
constexpr int kBottomMargin = 25; // under the matrix, as much as above the heading

} // namespace

MatrixView OpeningView(const MatrixContent& content) {
    MatrixView view;
    view.visibleColumns = std::clamp(content.columns, 12, 60);
    view.visibleRows = std::clamp(content.rows, 1, 30);
    return view;
}

QSize MatrixPictureSize(const MatrixFont& font, const MatrixContent& content,
                        const MatrixView& view) {
    const QSizeF extent = MatrixPageExtent(font, content, view);
    return QSize(static_cast<int>(std::ceil(extent.width())) + 2 * kSideMargin,
                 static_cast<int>(std::ceil(extent.height())) + kBottomMargin);
}

QByteArray EncodeMatrixPicture(PictureFormat format, const MatrixPainter& matrix,
                               const MatrixFont& font, const MatrixContent& content,
                               const MatrixView& view) {
    const QSize size = MatrixPictureSize(font, content, view);
    // The printed page's layout, at full size: a hundred units to the inch.
    const auto paint = [&](QPainter& painter) {
        painter.translate(kSideMargin, 0);
        const QSizeF printable(size.width() - 2 * kSideMargin, size.height());
        PaintMatrixPage(painter, printable, 100.0, 100.0, matrix, font, content, view);
    };
    return EncodePicture(format, {QSizeF(size), kPngPixelsPerUnit, 100.0},
                         MatrixPageHeading(content.lineLength), paint);
}

bool WriteMatrixPicture(const QString& path, const MatrixPainter& matrix, const MatrixFont& font,
                        const MatrixContent& content, const MatrixView& view, QString* error) {
    const std::string name = path.toStdString();
    const std::optional<PictureFormat> format = PictureFormatOf(name);
    if (!format) {
        if (error)
            *error = "A picture is written as PNG, SVG or PDF: end the file name with .png, .svg "
                     "or .pdf.";
        return false;
    }
    std::string why;
    if (!WritePictureFile(name, EncodeMatrixPicture(*format, matrix, font, content, view), &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    return true;
}

} // namespace tavlon::gui
