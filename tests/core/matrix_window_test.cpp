// The code matrix window's model: its legend and title, the flow of the legend's entries, the
// zoom steps, the zoom that fits, the size a window opens at, and the colours new words take.

#include "els/matrix_legend.h"
#include "els/matrix_zoom.h"
#include "els/word_colours.h"

#include <gtest/gtest.h>

#include <set>

namespace tavlon {
namespace {

// Torah down a column of row width 50 and Moses read backwards across it.
ElsResult TorahAndMoses() {
    ElsResult result;
    result.occurrences = {{1000, 50, 0, 4, 0x0000FF}, {1049, 1, 1, 3, 0xFF0000}};
    result.width = 3;
    result.height = 4;
    result.topLeft = 1000;
    result.rowWidth = 50;
    return result;
}

std::string PlaceOf(std::uint32_t position) {
    return "at " + std::to_string(position);
}

TEST(MatrixLegend, NamesEachWordWithItsSkipAndFirstLetterAndTheMatrix) {
    const std::vector<std::string> words = {"תורה", "משה"};
    const MatrixLegend legend = LegendOfResult(TorahAndMoses(), words, PlaceOf, "All the Torah");
    ASSERT_EQ(legend.words.size(), 2u);
    EXPECT_EQ(legend.words[0], (MatrixLegendWord{"תורה", 0x0000FF, 50, "at 1000"}));
    // Read backwards: a negative skip, and its first letter is the far end of its letters.
    EXPECT_EQ(legend.words[1], (MatrixLegendWord{"משה", 0xFF0000, -1, "at 1051"}));
    EXPECT_EQ(LegendWordText(legend.words[0]), "תורה: skip 50, at 1000");
    EXPECT_EQ(LegendWordText(legend.words[1]), "משה: skip -1, at 1051");
    EXPECT_EQ(LegendSummary(legend), "Row width 50, 3 x 4 letters, proximity 5.00, All the Torah");
    EXPECT_EQ(MatrixTitle(legend), "ELS Matrix: תורה משה, at 1000");
    EXPECT_EQ(LetterPlaceText("Genesis 21:2", 61234), "Genesis 21:2, letter 61,235 of the text");
    EXPECT_EQ(LetterPlaceText("", 999), "letter 1,000 of the text");

    // No texts and no places: the legend still gives skips and sizes.
    const MatrixLegend bare = LegendOfResult(TorahAndMoses(), {}, nullptr, "");
    EXPECT_EQ(LegendWordText(bare.words[1]), "skip -1");
    EXPECT_EQ(LegendSummary(bare), "Row width 50, 3 x 4 letters, proximity 5.00");
    EXPECT_EQ(MatrixTitle(bare), "ELS Matrix");
}

TEST(MatrixLegend, ATitleOfManyWordsIsCut) {
    MatrixLegend legend;
    for (const char* word : {"a", "b", "c", "d", "e", "f"})
        legend.words.push_back({word, 0, 1, ""});
    legend.place = "Genesis 1:1";
    EXPECT_EQ(MatrixTitle(legend, 4), "ELS Matrix: a b c d ..., Genesis 1:1");
}

TEST(MatrixLegend, EntriesFlowInRowsAcrossTheWidth) {
    const std::vector<int> widths = {40, 30, 50, 120, 10};
    const auto placed = FlowLegend(widths, 100, 5);
    const std::vector<LegendPlacement> expected = {{0, 0}, {0, 45}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(LegendRows(placed), 4);
    EXPECT_EQ(LegendRows(FlowLegend({}, 100, 5)), 0);
}

TEST(MatrixZoom, StepsAndBounds) {
    EXPECT_EQ(ZoomedIn(100), 110);
    EXPECT_EQ(ZoomedOut(100), 90);
    EXPECT_EQ(ZoomedIn(105), 110); // from between two steps to the next one
    EXPECT_EQ(ZoomedOut(105), 100);
    EXPECT_EQ(ZoomedIn(kMatrixZoomMax), kMatrixZoomMax);
    EXPECT_EQ(ZoomedOut(kMatrixZoomMin), kMatrixZoomMin);
    EXPECT_EQ(ClampMatrixZoom(1000), kMatrixZoomMax);
    EXPECT_EQ(ClampMatrixZoom(0), kMatrixZoomMin);
}

// Cells of a font 20 pixels high at 100%: about 16 x 24, rounded as a font's metrics are.
MatrixSize Cell(int zoom) {
    return {(16 * zoom + 99) / 100, (24 * zoom + 99) / 100};
}

TEST(MatrixZoom, FitIsTheLargestZoomWhoseCellsFit) {
    const int zoom = FitZoom({30, 20}, {600, 400}, Cell);
    EXPECT_LE(30 * Cell(zoom).width, 600);
    EXPECT_LE(20 * Cell(zoom).height, 400);
    EXPECT_GT(20 * Cell(zoom + 1).height, 400);
    EXPECT_EQ(FitZoom({30, 20}, {600, 400}, Cell, 50), 50); // never above the limit
    EXPECT_EQ(FitZoom({3000, 20}, {600, 400}, Cell), kMatrixZoomMin);
}

TEST(MatrixZoom, AWindowOpensShowingTheWholeResultInsideTheWorkspace) {
    const MatrixWindowRoom room{{1280, 800}, {20, 60}, 50, 300};
    struct Case {
        int columns, rows, lineLength, kept;
    } cases[] = {
        {9, 32, 300, 100}, // tall: the zoom gives way so that all 32 rows show
        {4, 3, 50, 100},   // small: the kept zoom, with text around it
        {4, 3, 50, 300},   // a large kept zoom, still inside the workspace
        {80, 5, 500, 100}, // wide
    };
    for (const Case& c : cases) {
        const MatrixOpening opening =
            OpenMatrixWindow(c.columns, c.rows, c.lineLength, c.kept, room, Cell);
        const MatrixSize cell = Cell(opening.zoom);
        const MatrixSize letters{opening.window.width - room.chrome.width,
                                 opening.window.height - room.chrome.height - room.legendHeight};
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        EXPECT_LE(opening.zoom, c.kept);
        EXPECT_LE(opening.window.width, 1280);
        EXPECT_LE(opening.window.height, 800);
        EXPECT_GE(opening.window.width, room.leastWidth);
        // The whole rectangle and its context rows fit.
        EXPECT_GE(letters.width / cell.width, c.columns + 2 * kContextColumns);
        EXPECT_GE(letters.height / cell.height, c.rows + 2 * kContextRows);
    }
    // The small result keeps the zoom the user last chose.
    EXPECT_EQ(OpenMatrixWindow(4, 3, 50, 100, room, Cell).zoom, 100);
    // A result too tall for any zoom opens at the least zoom, as tall as the workspace.
    const MatrixOpening huge = OpenMatrixWindow(5, 900, 50, 100, room, Cell);
    EXPECT_EQ(huge.zoom, kMatrixZoomMin);
    EXPECT_EQ(huge.window.height, 800);
}

TEST(MatrixZoom, ANarrowLineIsShownWholeWithoutExtraColumns) {
    EXPECT_EQ(ViewCellsFor(4, 3, 10), (MatrixSize{10, kLeastViewRows}));
    EXPECT_EQ(ViewCellsFor(4, 3, 1000), (MatrixSize{kLeastViewColumns, kLeastViewRows}));
    EXPECT_EQ(ViewCellsFor(40, 30, 1000), (MatrixSize{48, 34}));
}

TEST(WordColours, NewWordsTakeColoursNoWordHas) {
    std::vector<SearchWord> words;
    std::set<std::uint32_t> given;
    for (std::size_t i = 0; i < kWordColourTurn.size(); ++i) {
        SearchWord word;
        word.colour = NextWordColour(words);
        given.insert(word.colour);
        words.push_back(word);
    }
    EXPECT_EQ(words.front().colour, SearchWord::kDefaultColour); // the first word is red
    EXPECT_EQ(given.size(), kWordColourTurn.size());             // fourteen different colours
    // A colour the user changed is free again for the next word.
    words[1].colour = 0x123456;
    EXPECT_EQ(NextWordColour(words), kWordColourTurn[1]);
}

} // namespace
} // namespace tavlon
