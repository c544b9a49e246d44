#include "els/matrix_layout.h"

#include <algorithm>
#include <climits>

namespace tavlon {

MatrixContent MatrixOfResult(const ElsResult& result) {
    MatrixContent content;
    content.columns = result.width;
    content.rows = result.height;
    content.start = result.topLeft;
    content.lineLength = result.rowWidth;
    for (const Occurrence& o : result.occurrences)
        content.words.push_back({o.start, o.skip, o.length, o.colour});
    return content;
}

MatrixLayout::MatrixLayout(const MatrixContent& content, const MatrixView& view)
    : columns_(content.columns), rows_(content.rows), start_(content.start),
      lineLength_(std::max(content.lineLength, 1)), view_(view) {
    const int lineLength = lineLength_;
    const int columns = columns_;
    const int visible = view_.visibleColumns;
    // A rectangle narrower than the window is centred in it, or in the line when the window
    // is wider than a line; a wider one starts at the left and scrolls.
    if (columns < visible) {
        hOffset_ = visible < lineLength ? (visible - columns) / 2 : (lineLength - columns) / 2;
    } else {
        extraColumns_ = columns - visible;
    }
    if (rows_ < view_.visibleRows)
        vOffset_ = (view_.visibleRows - rows_) / 2;
    firstShown_ = start_ - std::int64_t(lineLength) * vOffset_ - hOffset_;
    wholeLines_ = view_.scrolledColumns + visible >= lineLength;
    segment_ = wholeLines_ ? lineLength : visible;
}

int MatrixLayout::XShift(int cellWidth) const {
    if (!wholeLines_)
        return 0;
    return (view_.scrolledColumns + view_.visibleColumns - lineLength_) * cellWidth / 2;
}

std::pair<int, int> MatrixLayout::DrawnColumns(int clipFirst, int clipLast) const {
    if (wholeLines_)
        return {0, lineLength_ - 1};
    // The column at the right edge is drawn too, so a partly visible cell is not left empty;
    // and every column of a rectangle wider than the window, so that scrolled to its end the
    // window does not show blanks where the rectangle's columns are.
    if (view_.scrolledColumns + view_.visibleColumns >= columns_)
        return {0, std::max(view_.visibleColumns, columns_ - 1)};
    return {std::max(0, clipFirst - 1), std::min(columns_ - 1, clipLast + 1)};
}

std::int64_t MatrixLayout::OffsetInRow(int column) const {
    if (view_.leftToRight)
        return column;
    // Right to left the row runs from the right edge of the segment. Whole lines fill the
    // scrollable area (it is never wider than a line), so the rectangle's extra width is no
    // offset there; counting it would shift the letters behind their marks.
    if (wholeLines_)
        return std::int64_t(segment_) - 1 - column;
    return std::int64_t(segment_) - 1 - column + extraColumns_;
}

std::int64_t MatrixLayout::PositionAt(int row, int column) const {
    return firstShown_ + std::int64_t(row) * lineLength_ + OffsetInRow(column);
}

std::optional<MatrixCell> MatrixLayout::CellOf(std::int64_t position) const {
    const std::int64_t offset = position - firstShown_;
    if (offset < 0 || offset / lineLength_ > INT_MAX)
        return std::nullopt;
    const std::int64_t k = offset % lineLength_;
    // Right to left, OffsetInRow is a - column, so the column of k is a - k.
    const std::int64_t column = view_.leftToRight ? k : OffsetInRow(0) - k;
    return MatrixCell{static_cast<int>(offset / lineLength_), static_cast<int>(column)};
}

int MatrixLayout::ColumnAt(int x, int cellWidth) const {
    const int shifted = x - XShift(cellWidth);
    // Rounded down, so a point left of the first cell is in column -1, not 0.
    return shifted >= 0 ? shifted / cellWidth : -((-shifted + cellWidth - 1) / cellWidth);
}

MatrixCellRect MatrixLayout::RectangleCells() const {
    MatrixCellRect rect;
    rect.firstRow = vOffset_;
    rect.lastRow = vOffset_ + rows_ - 1;
    const auto first = CellOf(start_);
    const auto last = CellOf(start_ + columns_ - 1);
    if (first && last) {
        rect.firstColumn = std::min(first->column, last->column);
        rect.lastColumn = std::max(first->column, last->column);
    }
    return rect;
}

std::vector<MarkedCell> MarkedCells(const MatrixLayout& layout,
                                    const std::vector<MatrixWord>& words) {
    std::vector<MarkedCell> cells;
    for (const MatrixWord& word : words)
        for (std::int64_t j = 0; j < word.length; ++j) {
            const std::int64_t position = word.start + j * word.skip;
            if (const auto cell = layout.CellOf(position))
                cells.push_back({*cell, position, word.colour});
        }
    return cells;
}

} // namespace tavlon
