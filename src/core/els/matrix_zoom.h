#pragma once
// How large the code matrix is drawn and how large its window opens. The zoom is a percentage
// of the letters' normal size; the window passes in how large a cell is at a zoom (fonts do not
// scale in whole pixels) and the room its frame, toolbar and legend take, and gets the zoom and
// the size to open at.

#include <array>
#include <functional>

namespace tavlon {

struct MatrixSize {
    int width = 0;
    int height = 0;

    bool operator==(const MatrixSize&) const = default;
};

inline constexpr int kMatrixZoomDefault = 100;
inline constexpr int kMatrixZoomMin = 40;
inline constexpr int kMatrixZoomMax = 400;
// The steps of Ctrl+= and Ctrl+-.
inline constexpr std::array kMatrixZoomSteps = {40,  50,  67,  80,  90,  100, 110,
                                                125, 150, 175, 200, 250, 300, 400};

int ClampMatrixZoom(int zoom);
// The next step above (below) zoom; the largest (smallest) step stays.
int ZoomedIn(int zoom);
int ZoomedOut(int zoom);

// Context the window shows around the result's rectangle: columns on each side, rows above
// and below, and a least size so that a small result still stands in some text.
inline constexpr int kContextColumns = 4;
inline constexpr int kContextRows = 2;
inline constexpr int kLeastViewColumns = 24;
inline constexpr int kLeastViewRows = 12;

// The cells a window should show for a result of columns x rows laid out in rows of lineLength
// letters: the rectangle with its context (no wider than a whole line, which is then shown
// whole).
MatrixSize ViewCellsFor(int columns, int rows, int lineLength);

// Cell size in pixels at a zoom.
using CellAtZoom = std::function<MatrixSize(int zoom)>;

// The largest zoom from kMatrixZoomMin up to limit at which cells (columns x rows) fit into
// area; kMatrixZoomMin when none does.
int FitZoom(MatrixSize cells, MatrixSize area, const CellAtZoom& cellAt,
            int limit = kMatrixZoomMax);

struct MatrixWindowRoom {
    MatrixSize workspace; // the area new windows open in
    MatrixSize chrome;    // the window's size less its letters' area (frame, toolbar, bars)
    int legendHeight = 0; // under the letters
    int leastWidth = 0;   // what the title and toolbar need
};

struct MatrixOpening {
    int zoom = kMatrixZoomDefault;
    MatrixSize window; // the frame's size

    bool operator==(const MatrixOpening&) const = default;
};

// The zoom and size a matrix window opens with: the kept zoom, smaller when the result's
// rectangle with its context would not otherwise fit the workspace (or, failing that, the
// rectangle alone); the window as large as that needs, inside the workspace, never narrower
// than leastWidth.
MatrixOpening OpenMatrixWindow(int columns, int rows, int lineLength, int keptZoom,
                               const MatrixWindowRoom& room, const CellAtZoom& cellAt);

} // namespace tavlon
