#pragma once
// Where the code matrix puts each letter: the result's rectangle centred in the window with the
// text around it as context, the part of each row that is drawn, which text position is in
// which cell, and the cells of the result's words with their colours. The matrix window paints
// from this and the command line prints from it, so both show the same cells.
//
// Cells are counted in the scrollable area: row 0 is its top row, column 0 its left column.

#include "els/els_result.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlon {

// One word drawn in its colour: the letters start, start + skip, ... (a word found backwards
// is given from its other end, so the same letters are marked in both directions).
struct MatrixWord {
    std::int64_t start = 0;
    std::int64_t skip = 0;
    std::int64_t length = 0;
    std::uint32_t colour = 0; // 0x00BBGGRR

    bool operator==(const MatrixWord&) const = default;
};

// What a matrix shows; set once, when it opens.
struct MatrixContent {
    int columns = 0;               // the result's width in letters
    int rows = 0;                  // its height
    std::int64_t start = 0;        // text position of its top-left letter
    int lineLength = 50;           // letters per row of the layout
    std::vector<MatrixWord> words; // in the order they were added
};

// The matrix of a result: its rectangle, its row width and one word per occurrence.
MatrixContent MatrixOfResult(const ElsResult& result);

// The window the matrix is laid out in.
struct MatrixView {
    int visibleColumns = 20; // whole cells across the client area
    int visibleRows = 20;    // whole cells down it
    int scrolledColumns = 0; // horizontal scroll position in cells
    bool leftToRight = false;
};

struct MatrixCell {
    int row = 0;
    int column = 0;

    bool operator==(const MatrixCell&) const = default;
};

// The cells of the result's rectangle, both ends inclusive (the frame goes round them).
struct MatrixCellRect {
    int firstRow = 0, lastRow = 0;
    int firstColumn = 0, lastColumn = 0;

    bool operator==(const MatrixCellRect&) const = default;
};

struct MarkedCell {
    MatrixCell cell;
    std::int64_t position = 0;
    std::uint32_t colour = 0;

    bool operator==(const MarkedCell&) const = default;
};

class MatrixLayout {
public:
    MatrixLayout(const MatrixContent& content, const MatrixView& view);

    // Context left and above the rectangle, in letters and rows.
    int HOffset() const { return hOffset_; }
    int VOffset() const { return vOffset_; }
    // How many columns the rectangle is wider than the window (0 when it fits).
    int ExtraColumns() const { return extraColumns_; }
    // Text position of the first letter of row 0 (may lie before the text).
    std::int64_t FirstShown() const { return firstShown_; }
    // Letters per drawn row: the whole line when the window (with its scroll) reaches past
    // it, else the visible columns.
    int Segment() const { return segment_; }
    bool WholeLines() const { return wholeLines_; }
    // How far the drawn rows are shifted right, in pixels, for cells cellWidth pixels wide:
    // whole lines are centred in a wider window.
    int XShift(int cellWidth) const;

    // The columns a paint draws (both ends inclusive), given the columns of its clip box.
    std::pair<int, int> DrawnColumns(int clipFirst, int clipLast) const;

    // The text position shown in a cell; it may lie outside the text, which is drawn blank.
    std::int64_t PositionAt(int row, int column) const;
    // The cell that shows a position; nothing for a position before row 0. The column may
    // lie outside the window (the letter is then clipped).
    std::optional<MatrixCell> CellOf(std::int64_t position) const;
    // The column under a point x pixels from the left edge of the scrollable area.
    int ColumnAt(int x, int cellWidth) const;

    MatrixCellRect RectangleCells() const;

private:
    std::int64_t OffsetInRow(int column) const; // letters from the row's first letter

    // The content's sizes (its words are not needed here).
    int columns_ = 0;
    int rows_ = 0;
    std::int64_t start_ = 0;
    int lineLength_ = 1;
    MatrixView view_;
    int hOffset_ = 0;
    int vOffset_ = 0;
    int extraColumns_ = 0;
    std::int64_t firstShown_ = 0;
    int segment_ = 0;
    bool wholeLines_ = false;
};

// Every letter of the words with its cell and colour, word by word in the order they were
// added: painted in this order, a letter two words share takes the colour of the later word.
std::vector<MarkedCell> MarkedCells(const MatrixLayout& layout,
                                    const std::vector<MatrixWord>& words);

// A result of one word is shown without a frame, and so is a window with no words at all (a
// further window on a matrix's document).
inline bool MatrixFramed(const MatrixContent& content) {
    return content.words.size() >= 2;
}

} // namespace tavlon
