#include "gui/matrix/matrix_print.h"

#include "gui/matrix/matrix_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tavlon::gui {

QString MatrixPageHeading(int lineLength) {
    return QString("ELS Search results, line length = %1").arg(lineLength);
}

void PaintMatrixPage(QPainter& painter, const QSizeF& printable, double dpiX, double dpiY,
                     const MatrixPainter& matrix, const MatrixFont& font,
                     const MatrixContent& content, const MatrixView& view) {
    if (dpiX <= 0 || dpiY <= 0)
        return;
    painter.save();
    // The page is laid out in hundredths of an inch, the unit the letters' 12 are counted in
    // on paper.
    painter.scale(dpiX / 100.0, dpiY / 100.0);
    const double pageWidth = printable.width() * 100.0 / dpiX;
    const double pageHeight = printable.height() * 100.0 / dpiY;

    QFont headingFont;
    headingFont.setPixelSize(14);
    const int textHeight = QFontMetrics(headingFont).height();
    painter.setFont(headingFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 25, pageWidth, textHeight), Qt::AlignLeft | Qt::AlignTop,
                     MatrixPageHeading(content.lineLength));
    painter.fillRect(QRectF(0, textHeight + 35, pageWidth, 1), Qt::black);
    const double top = textHeight + 60;

    // The matrix as the window lays it out, without its scrolling: whole lines when the
    // window is wider than a line, else the window's columns (or the whole rectangle when it
    // is wider).
    const MatrixLayout layout(content, view);
    const int cellWidth = font.cell.width();
    const int cellHeight = font.cell.height();
    const int columns =
        layout.WholeLines() ? view.visibleColumns : std::max(view.visibleColumns, content.columns);
    const int rows = std::max(view.visibleRows, layout.VOffset() + content.rows);
    const int margin = 3; // the frame stands two units outside the outer cells
    const QRect area(-margin, 0, columns * cellWidth + 2 * margin, rows * cellHeight + 1);
    // A window wider or taller than the paper is printed smaller, never cut.
    const double scale = std::min({1.0, pageWidth / area.width(),
                                   std::max(0.0, pageHeight - top) / std::max(1, area.height())});
    painter.translate((pageWidth - columns * cellWidth * scale) / 2, top);
    painter.scale(scale, scale);
    matrix.Paint(painter, view, area);
    painter.restore();
}

} // namespace tavlon::gui
