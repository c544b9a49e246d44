/*
 * Picks the zoom and the frame size a new matrix window opens with, from the result's size, the
 * room in the workspace, and a caller-given cell size per zoom. OpenMatrixWindow asks ViewCellsFor
 * how many cells to show, finds the zoom with FitZoom's binary search, then sizes the frame within
 * the workspace. ZoomedIn and ZoomedOut step through kMatrixZoomSteps.
 */
#include "els/matrix_zoom.h"

#include <algorithm>

namespace tavlon {

int ClampMatrixZoom(int zoom) {
    return std::clamp(zoom, kMatrixZoomMin, kMatrixZoomMax);
}

int ZoomedIn(int zoom) {
    // A zoom between steps goes to the next one: 95 becomes 100.
    for (const int step : kMatrixZoomSteps)
        if (step > zoom)
            return step;
    return kMatrixZoomSteps.back();
}

int ZoomedOut(int zoom) {
    for (auto step = kMatrixZoomSteps.rbegin(); step != kMatrixZoomSteps.rend(); ++step)
        if (*step < zoom)
            return *step;
    return kMatrixZoomSteps.front();
}

MatrixSize ViewCellsFor(int columns, int rows, int lineLength) {
    // Example: a 10 x 3 result in 50-letter lines gives wanted = max(18, 24) = 24 columns and
    // max(7, 12) = 12 rows; a 60-column result gives wanted 68, capped by the line at 60.
    const int wanted = std::max(columns + 2 * kContextColumns, kLeastViewColumns);
    // Wider than a line the window shows whole lines centred: no more columns are needed.
    const int line = std::max(lineLength, columns);
    return {std::max(columns, std::min(wanted, line)),
            std::max(rows + 2 * kContextRows, kLeastViewRows)};
}

namespace {

bool Fits(MatrixSize cells, MatrixSize area, MatrixSize cell) {
    return cells.width * cell.width <= area.width && cells.height * cell.height <= area.height;
}

} // namespace

int FitZoom(MatrixSize cells, MatrixSize area, const CellAtZoom& cellAt, int limit) {
    limit = ClampMatrixZoom(limit);
    // Cells grow with the zoom, so the zooms that fit are those below some bound.
    int fits = kMatrixZoomMin, fails = limit + 1;
    // Trying the limit first settles the common case with one call to cellAt.
    if (Fits(cells, area, cellAt(limit)))
        return limit;
    while (fails - fits > 1) {
        const int middle = (fits + fails) / 2;
        (Fits(cells, area, cellAt(middle)) ? fits : fails) = middle;
    }
    return fits;
}

MatrixOpening OpenMatrixWindow(int columns, int rows, int lineLength, int keptZoom,
                               const MatrixWindowRoom& room, const CellAtZoom& cellAt) {
    const MatrixSize view = ViewCellsFor(columns, rows, lineLength);
    const MatrixSize area{room.workspace.width - room.chrome.width,
                          room.workspace.height - room.chrome.height - room.legendHeight};
    const int kept = ClampMatrixZoom(keptZoom);
    MatrixOpening opening;
    opening.zoom = FitZoom(view, area, cellAt, kept);
    // When even kMatrixZoomMin cannot hold the rectangle with its context, the zoom is chosen for
    // the rectangle alone.
    if (!Fits(view, area, cellAt(opening.zoom)))
        opening.zoom = FitZoom({columns, rows}, area, cellAt, kept);
    const MatrixSize cell = cellAt(opening.zoom);
    opening.window = {view.width * cell.width + room.chrome.width,
                      view.height * cell.height + room.chrome.height + room.legendHeight};
    // leastWidth is applied first, so a workspace narrower than leastWidth still caps the width;
    // the height is only capped.
    opening.window.width =
        std::min(std::max(opening.window.width, room.leastWidth), room.workspace.width);
    opening.window.height = std::min(opening.window.height, room.workspace.height);
    return opening;
}

} // namespace tavlon
