// The code matrix's layout: centring, the drawn part of each row, the text position of each
// cell, and the cells of the words.

#include "els/matrix_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavlon {
namespace {

MatrixContent Content(int columns, int rows, std::int64_t start, int lineLength) {
    MatrixContent c;
    c.columns = columns;
    c.rows = rows;
    c.start = start;
    c.lineLength = lineLength;
    return c;
}

MatrixView View(int columns, int rows, int scrolled = 0, bool leftToRight = false) {
    return {columns, rows, scrolled, leftToRight};
}

TEST(MatrixLayout, ANarrowMatrixIsCentredWithContextOnBothSides) {
    // 40 visible columns, a 10-column matrix of 3 rows, lines of 100 letters, right to left.
    const MatrixLayout layout(Content(10, 3, 5000, 100), View(40, 20));
    EXPECT_EQ(layout.HOffset(), 15);
    EXPECT_EQ(layout.VOffset(), 8);
    EXPECT_EQ(layout.FirstShown(), 5000 - 8 * 100 - 15);
    EXPECT_FALSE(layout.WholeLines());
    EXPECT_EQ(layout.Segment(), 40);
    EXPECT_EQ(layout.XShift(9), 0);
    // The matrix's first letter is its rightmost cell; 15 letters of context lie right of it
    // and 15 left of its last column.
    EXPECT_EQ(layout.PositionAt(8, 24), 5000);
    EXPECT_EQ(layout.PositionAt(8, 15), 5009);
    EXPECT_EQ(layout.PositionAt(8, 39), 5000 - 15);
    EXPECT_EQ(layout.PositionAt(8, 0), 5009 + 15);
    EXPECT_EQ(layout.PositionAt(9, 24), 5100);
    EXPECT_EQ(layout.RectangleCells(), (MatrixCellRect{8, 10, 15, 24}));

    const MatrixLayout ltr(Content(10, 3, 5000, 100), View(40, 20, 0, true));
    EXPECT_EQ(ltr.PositionAt(8, 15), 5000);
    EXPECT_EQ(ltr.PositionAt(8, 0), 5000 - 15);
    EXPECT_EQ(ltr.RectangleCells(), (MatrixCellRect{8, 10, 15, 24}));
}

TEST(MatrixLayout, AWindowWiderThanALineShowsWholeLinesCentred) {
    const MatrixLayout layout(Content(10, 4, 5000, 100), View(120, 4));
    EXPECT_TRUE(layout.WholeLines());
    EXPECT_EQ(layout.Segment(), 100);
    EXPECT_EQ(layout.HOffset(), 45); // centred in the line, not in the window
    EXPECT_EQ(layout.VOffset(), 0);
    EXPECT_EQ(layout.XShift(8), 80); // 20 spare columns, half on each side
    EXPECT_EQ(layout.DrawnColumns(0, 119), (std::pair<int, int>{0, 99}));
    // Each row is one whole line, its first letter in the rightmost cell.
    EXPECT_EQ(layout.PositionAt(0, 99), 5000 - 45);
    EXPECT_EQ(layout.PositionAt(0, 0), 5000 - 45 + 99);
    EXPECT_EQ(layout.PositionAt(2, 99), 5000 - 45 + 200);
    EXPECT_EQ(layout.RectangleCells(), (MatrixCellRect{0, 3, 45, 54}));
    // A point is in the cell under it once the shift is taken off.
    EXPECT_EQ(layout.ColumnAt(79, 8), -1);
    EXPECT_EQ(layout.ColumnAt(80, 8), 0);
    EXPECT_EQ(layout.ColumnAt(80 + 8 * 54 + 7, 8), 54);
}

TEST(MatrixLayout, AMatrixWiderThanTheWindowScrolls) {
    // 30 columns in a window of 20: the scrollable area is the matrix, first letter at right.
    const MatrixContent content = Content(30, 5, 1000, 50);
    const MatrixLayout left(content, View(20, 5, 0));
    EXPECT_EQ(left.ExtraColumns(), 10);
    EXPECT_EQ(left.HOffset(), 0);
    EXPECT_EQ(left.PositionAt(0, 29), 1000);
    EXPECT_EQ(left.PositionAt(0, 0), 1029);
    EXPECT_EQ(left.RectangleCells(), (MatrixCellRect{0, 4, 0, 29}));
    // Scrolled to the left edge only the clip box is drawn, one column more on each side.
    EXPECT_EQ(left.DrawnColumns(3, 8), (std::pair<int, int>{2, 9}));
    EXPECT_EQ(left.DrawnColumns(0, 29), (std::pair<int, int>{0, 29}));
    // Scrolled to the right edge the columns 10..29 are in the window: all of them are drawn.
    const MatrixLayout right(content, View(20, 5, 10));
    EXPECT_EQ(right.DrawnColumns(10, 29), (std::pair<int, int>{0, 29}));
    EXPECT_EQ(right.PositionAt(0, 29), 1000);
}

TEST(MatrixLayout, AMatrixAsWideAsItsLineScrolledToItsEndKeepsItsLetters) {
    // Here the window reaches the line's end, so whole lines are drawn; the letters must stay
    // in the cells where the words are marked.
    const MatrixLayout layout(Content(30, 5, 1000, 30), View(20, 5, 10));
    EXPECT_TRUE(layout.WholeLines());
    EXPECT_EQ(layout.XShift(8), 0);
    for (int c = 10; c < 30; ++c)
        EXPECT_EQ(layout.PositionAt(0, c), 1000 + 29 - c) << c;
}

TEST(MatrixLayout, EveryCellShowsThePositionThatIsMarkedThere) {
    // The word pass finds a letter's cell from its position; the letter pass, a cell's
    // position. The two must agree everywhere in the row segment.
    const struct {
        MatrixContent content;
        MatrixView view;
    } layouts[] = {
        {Content(10, 3, 5000, 100), View(40, 20)},
        {Content(10, 3, 5000, 100), View(40, 20, 0, true)},
        {Content(7, 9, 321, 13), View(40, 30)},
        {Content(7, 9, 321, 13), View(40, 30, 0, true)},
        {Content(30, 5, 1000, 50), View(20, 5, 0)},
        {Content(30, 5, 1000, 50), View(20, 5, 7, true)},
        {Content(30, 5, 1000, 30), View(20, 5, 10)},
        {Content(1, 12, 40, 1), View(5, 5)},
    };
    for (const auto& l : layouts) {
        const MatrixLayout layout(l.content, l.view);
        const int columns = std::max({layout.Segment(), l.content.columns, l.view.visibleColumns});
        for (int r = 0; r < l.view.visibleRows + 2; ++r)
            for (int c = 0; c < columns; ++c) {
                const std::int64_t p = layout.PositionAt(r, c);
                const std::int64_t inRow =
                    p - layout.FirstShown() - std::int64_t(r) * l.content.lineLength;
                if (inRow < 0 || inRow >= l.content.lineLength)
                    continue; // outside the row: a cell beyond the segment
                EXPECT_EQ(layout.CellOf(p), (MatrixCell{r, c}))
                    << "line " << l.content.lineLength << " view " << l.view.visibleColumns
                    << (l.view.leftToRight ? " ltr" : " rtl") << " cell " << r << "," << c;
            }
    }
    const MatrixLayout layout(Content(10, 3, 5000, 100), View(40, 20));
    EXPECT_EQ(layout.CellOf(layout.FirstShown() - 1), std::nullopt);
}

TEST(MatrixLayout, TheWindowAtTheMatrixSizeShowsJustTheRectangle) {
    // A new matrix window is as large as its matrix: no context, row r from topLeft + r * line.
    const MatrixLayout layout(Content(4, 3, 700, 9), View(4, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(layout.PositionAt(r, c), 700 + r * 9 + (3 - c));
    EXPECT_EQ(layout.RectangleCells(), (MatrixCellRect{0, 2, 0, 3}));
}

TEST(MatrixLayout, MarkedCellsInWordOrderSameLettersBothDirections) {
    ElsResult result;
    result.width = 3;
    result.height = 4;
    result.topLeft = 100;
    result.rowWidth = 10;
    // A column word down the middle column, and a backward word given from its other end
    // along the diagonal; they share position 111.
    result.occurrences = {{101, 10, 0, 4, 0x0000FF}, {100, 11, 1, 3, 0x00FF00}};
    const MatrixContent content = MatrixOfResult(result);
    EXPECT_EQ(content.columns, 3);
    EXPECT_EQ(content.rows, 4);
    EXPECT_EQ(content.start, 100);
    EXPECT_EQ(content.lineLength, 10);
    EXPECT_EQ(content.words,
              (std::vector<MatrixWord>{{101, 10, 4, 0x0000FF}, {100, 11, 3, 0x00FF00}}));
    EXPECT_TRUE(MatrixFramed(content));
    const MatrixLayout layout(content, View(3, 4));
    const auto cells = MarkedCells(layout, content.words);
    std::map<std::pair<int, int>, std::uint32_t> painted;
    for (const MarkedCell& m : cells) {
        EXPECT_EQ(layout.PositionAt(m.cell.row, m.cell.column), m.position);
        painted[{m.cell.row, m.cell.column}] = m.colour;
    }
    EXPECT_EQ(cells.size(), 7u);
    const std::map<std::pair<int, int>, std::uint32_t> expected = {
        {{0, 1}, 0x0000FF}, {{1, 1}, 0x00FF00}, {{2, 1}, 0x0000FF},
        {{3, 1}, 0x0000FF}, {{0, 2}, 0x00FF00}, {{2, 0}, 0x00FF00}};
    EXPECT_EQ(painted, expected); // the shared letter takes the later word's colour

    result.occurrences.resize(1);
    EXPECT_FALSE(MatrixFramed(MatrixOfResult(result)));
    result.occurrences.clear();
    EXPECT_FALSE(MatrixFramed(MatrixOfResult(result)));
}

} // namespace
} // namespace tavlon
