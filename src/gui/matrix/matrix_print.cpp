#include "gui/matrix/matrix_print.h"

#include "gui/matrix/matrix_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tavlon::gui {

QString MatrixPageHeading(int lineLength) {
    return QString("ELS Search results, line length = %1").arg(lineLength);
}

namespace {

// Where the page's parts go, in hundredths of an inch, before the matrix is made to fit.
struct PageLayout {
    QFont headingFont;
    int textHeight = 0;
    double top = 0; // of the matrix
    int columns = 0;
    QRect area; // the cells drawn, frame included, with the matrix's own origin
};

PageLayout LayOutPage(const MatrixFont& font, const MatrixContent& content,
                      const MatrixView& view) {
    PageLayout page;
    page.headingFont.setPixelSize(14);
    page.textHeight = QFontMetrics(page.headingFont).height();
    page.top = page.textHeight + 60;
    // The matrix as the window lays it out, without its scrolling: whole lines when the
    // window is wider than a line, else the window's columns (or the whole rectangle when it
    // is wider).
    const MatrixLayout layout(content, view);
    page.columns =
        layout.WholeLines() ? view.visibleColumns : std::max(view.visibleColumns, content.columns);
    const int rows = std::max(view.visibleRows, layout.VOffset() + content.rows);
    const int margin = 3; // the frame stands two units outside the outer cells
    page.area = QRect(-margin, 0, page.columns * font.cell.width() + 2 * margin,
                      rows * font.cell.height() + 1);
    return page;
}

} // namespace

QSizeF MatrixPageExtent(const MatrixFont& font, const MatrixContent& content,
                        const MatrixView& view) {
    const PageLayout page = LayOutPage(font, content, view);
    const int heading =
        QFontMetrics(page.headingFont).horizontalAdvance(MatrixPageHeading(content.lineLength));
    return QSizeF(std::max(heading, page.area.width()), page.top + page.area.height());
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

    const PageLayout page = LayOutPage(font, content, view);
    painter.setFont(page.headingFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 25, pageWidth, page.textHeight), Qt::AlignLeft | Qt::AlignTop,
                     MatrixPageHeading(content.lineLength));
    painter.fillRect(QRectF(0, page.textHeight + 35, pageWidth, 1), Qt::black);

    // A window wider or taller than the paper is printed smaller, never cut.
    const QRect& area = page.area;
    const double scale =
        std::min({1.0, pageWidth / area.width(),
                  std::max(0.0, pageHeight - page.top) / std::max(1, area.height())});
    painter.translate((pageWidth - page.columns * font.cell.width() * scale) / 2, page.top);
    painter.scale(scale, scale);
    matrix.Paint(painter, view, area, QRect(0, 0, page.columns * font.cell.width(), area.height()));
    painter.restore();
}

} // namespace tavlon::gui
