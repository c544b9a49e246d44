#include "gui/matrix/matrix_painter.h"

#include "corpus/letter_file.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>

namespace tavlon::gui {

namespace {

// Rounded towards minus infinity, so a point just above or left of cell 0 is in cell -1.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

QColor ColorFromColorRef(std::uint32_t colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

QColor TintOf(const QColor& colour) {
    const auto mix = [](int c) {
        return static_cast<int>(c * (1 - kTintWhite) + 255 * kTintWhite);
    };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

MatrixFont MakeMatrixFont(const QString& faceName, const MatrixLetters& letters, int pixelSize) {
    MatrixFont result;
    result.font = QFont(faceName);
    result.font.setPixelSize(std::max(1, pixelSize));
    result.bold = result.font;
    result.bold.setBold(true);
    const QFontMetrics metrics(result.font);
    const QFontMetrics boldMetrics(result.bold);
    int width = 1;
    for (QChar c : letters.glyphs)
        if (c.isLetterOrNumber())
            width =
                std::max({width, metrics.horizontalAdvance(c), boldMetrics.horizontalAdvance(c)});
    result.cell = QSize(width, std::max({1, metrics.height(), boldMetrics.height()}));
    return result;
}

MatrixPainter::MatrixPainter(const MatrixContent& content, MatrixLetters& letters,
                             const MatrixFont& font, MatrixPaintOptions options)
    : content_(content), letters_(letters), font_(font), options_(options) {}

QRect MatrixPainter::CellRect(const MatrixLayout& layout, const MatrixCell& cell) const {
    const QSize size = font_.cell;
    return QRect(cell.column * size.width() + layout.XShift(size.width()), cell.row * size.height(),
                 size.width(), size.height());
}

QRect MatrixPainter::RectangleRect(const MatrixLayout& layout) const {
    const MatrixCellRect cells = layout.RectangleCells();
    const QRect first = CellRect(layout, {cells.firstRow, cells.firstColumn});
    const QRect last = CellRect(layout, {cells.lastRow, cells.lastColumn});
    return first.united(last);
}

void MatrixPainter::PaintLetter(QPainter& painter, const QRect& cell, std::int64_t position,
                                const QColor& colour, bool marked) const {
    LetterFile* file = letters_.file;
    // Positions outside the text are blanks without a tick.
    if (!file || position < 0 || position >= std::int64_t(file->Length()))
        return;
    const auto offset = static_cast<std::uint32_t>(position);
    const std::uint8_t stored = file->ByteAt(offset);
    const QChar letter = letters_.glyphs[file->LetterAt(offset)];
    if (marked)
        painter.fillRect(cell, TintOf(colour));
    if (!letter.isNull()) {
        painter.setPen(colour);
        painter.setFont(marked ? font_.bold : font_.font);
        // The paint is clipped to the letters already: no clip of its own for each letter.
        painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip, QString(letter));
    }
    if (stored & 0x80) {
        // The first letter of a word: a short tick at the bottom of the side where it begins.
        const int x = options_.rightToLeft ? cell.right() : cell.left();
        painter.fillRect(QRect(x, cell.bottom() - 1, 1, 2), ColorFromColorRef(kTickColour));
    }
}

QRect MatrixPainter::Paint(QPainter& painter, const MatrixView& view, const QRect& clip,
                           const QRect& letterArea) const {
    const MatrixLayout layout(content_, view);
    const int cellWidth = font_.cell.width();
    const int cellHeight = font_.cell.height();
    const int xShift = layout.XShift(cellWidth);

    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.fillRect(clip, Qt::white);
    painter.setFont(font_.font);

    const QRect letters = clip.intersected(letterArea);
    const int firstRow = std::max(0, FloorDiv(letters.top(), cellHeight));
    const int lastRow = std::max(firstRow, FloorDiv(letters.bottom(), cellHeight));
    const auto [firstColumn, lastColumn] =
        layout.DrawnColumns(std::max(0, FloorDiv(letters.left() - xShift, cellWidth)),
                            std::max(0, FloorDiv(letters.right() - xShift, cellWidth)));

    // Each cell is drawn once, a marked one in its word's colour: a letter of two words takes
    // the colour of the later one (the words are in the order they were added), and nothing
    // lies hidden under a coloured letter in a vector drawing.
    std::map<std::pair<int, int>, QColor> marked;
    for (const MarkedCell& cell : MarkedCells(layout, content_.words))
        if (cell.cell.column >= 0)
            marked[{cell.cell.row, cell.cell.column}] = ColorFromColorRef(cell.colour);

    // Cells go in text order (right to left, the columns backwards) so the letter file reads
    // forwards through its window instead of refilling it for every letter.
    const QColor unmarked = ColorFromColorRef(kLetterColour);
    painter.save();
    painter.setClipRect(letters, Qt::IntersectClip);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int i = firstColumn; i <= lastColumn; ++i) {
            const int column = view.leftToRight ? i : firstColumn + lastColumn - i;
            const auto colour = marked.find({row, column});
            const bool isMarked = colour != marked.end();
            PaintLetter(painter, CellRect(layout, {row, column}), layout.PositionAt(row, column),
                        isMarked ? colour->second : unmarked, isMarked);
        }
    painter.restore();

    if (MatrixFramed(content_)) {
        // Vertical sides two units outside the outer cells, so the letters keep clear of it;
        // the bottom side lies on the bottom edge of the last row.
        const QRect matrix = RectangleRect(layout);
        const int left = matrix.left() - 2;
        const int right = matrix.right() + 2;
        const int top = matrix.top();
        const int bottom = matrix.bottom() + 1;
        const QColor frame = ColorFromColorRef(kFrameColour);
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, top)), frame);
        painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), frame);
        painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom)), frame);
        painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), frame);
    }
    painter.restore();

    return QRect(QPoint(firstColumn * cellWidth + xShift, firstRow * cellHeight),
                 QPoint((lastColumn + 1) * cellWidth + xShift - 1, (lastRow + 1) * cellHeight - 1));
}

} // namespace tavlon::gui
