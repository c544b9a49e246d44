#include "gui/matrix/matrix_print.h"

#include "gui/matrix/matrix_legend_painter.h"
#include "gui/matrix/matrix_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavlon::gui {

QString MatrixPageHeading(int lineLength) {
    return QString("ELS Search results, line length = %1").arg(lineLength);
}

namespace {

constexpr int kLegendGap = 12;            // between the rule and the legend, and under it
constexpr double kLeastLegendWidth = 500; // a legend flows across at least this much

QFont LegendFont() {
    QFont font;
    font.setPixelSize(11);
    return font;
}

// Where the page's parts go, in hundredths of an inch, before the matrix is made to fit.
struct PageLayout {
    QFont headingFont;
    int textHeight = 0;
    double legendTop = 0;
    double top = 0; // of the matrix
    int columns = 0;
    QRect area; // the cells drawn, frame included, with the matrix's own origin
};

PageLayout LayOutPage(const MatrixPage& page, double width) {
    const MatrixFont& font = page.matrix.Font();
    const MatrixContent& content = page.matrix.Content();
    PageLayout layout;
    layout.headingFont.setPixelSize(14);
    layout.textHeight = QFontMetrics(layout.headingFont).height();
    layout.legendTop = layout.textHeight + 35 + kLegendGap;
    layout.top = layout.textHeight + 60;
    if (page.legend)
        layout.top = layout.legendTop +
                     MatrixLegendPainter(*page.legend, LegendFont()).Height(width) + kLegendGap;
    // The matrix as the window lays it out, without its scrolling: whole lines when the
    // window is wider than a line, else the window's columns (or the whole rectangle when it
    // is wider).
    const MatrixLayout matrix(content, page.view);
    layout.columns = matrix.WholeLines() ? page.view.visibleColumns
                                         : std::max(page.view.visibleColumns, content.columns);
    const int rows = std::max(page.view.visibleRows, matrix.VOffset() + content.rows);
    const int margin = 3; // the frame stands two units outside the outer cells
    layout.area = QRect(-margin, 0, layout.columns * font.cell.width() + 2 * margin,
                        rows * font.cell.height() + 1);
    return layout;
}

double ContentWidth(const MatrixPage& page) {
    const PageLayout layout = LayOutPage(page, kLeastLegendWidth);
    const int heading = QFontMetrics(layout.headingFont)
                            .horizontalAdvance(MatrixPageHeading(page.matrix.Content().lineLength));
    return std::max(
        {double(heading), double(layout.area.width()), page.legend ? kLeastLegendWidth : 0.0});
}

} // namespace

QSizeF MatrixPageExtent(const MatrixPage& page) {
    const double width = ContentWidth(page);
    const PageLayout layout = LayOutPage(page, width);
    return QSizeF(width, layout.top + layout.area.height());
}

QTransform PaintMatrixPage(QPainter& painter, const QSizeF& printable, double dpiX, double dpiY,
                           const MatrixPage& page) {
    if (dpiX <= 0 || dpiY <= 0)
        return {};
    painter.save();
    // The page is laid out in hundredths of an inch, the unit the letters' 12 are counted in
    // on paper.
    painter.scale(dpiX / 100.0, dpiY / 100.0);
    const double pageWidth = printable.width() * 100.0 / dpiX;
    const double pageHeight = printable.height() * 100.0 / dpiY;

    const PageLayout layout = LayOutPage(page, pageWidth);
    painter.setFont(layout.headingFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 25, pageWidth, layout.textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     MatrixPageHeading(page.matrix.Content().lineLength));
    painter.fillRect(QRectF(0, layout.textHeight + 35, pageWidth, 1), Qt::black);
    if (page.legend) {
        const MatrixLegendPainter legend(*page.legend, LegendFont());
        legend.Paint(painter, QRectF(0, layout.legendTop, pageWidth, legend.Height(pageWidth)),
                     Qt::black);
    }

    // A window wider or taller than the paper is printed smaller, never cut.
    const MatrixFont& font = page.matrix.Font();
    const QRect& area = layout.area;
    const double scale =
        std::min({1.0, pageWidth / area.width(),
                  std::max(0.0, pageHeight - layout.top) / std::max(1, area.height())});
    painter.translate((pageWidth - layout.columns * font.cell.width() * scale) / 2, layout.top);
    painter.scale(scale, scale);
    const QTransform placed = painter.transform();
    page.matrix.Paint(painter, page.view, area,
                      QRect(0, 0, layout.columns * font.cell.width(), area.height()));
    painter.restore();
    return placed;
}

} // namespace tavlon::gui
