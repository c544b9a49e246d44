#include "els/result_row.h"

#include "base/list_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

namespace tavlon {
namespace {

Occurrence Occ(std::uint32_t skip, bool reversed) {
    Occurrence o;
    o.start = 100;
    o.skip = skip;
    o.reversed = reversed ? 1 : 0;
    o.length = 4;
    return o;
}

ElsResult Result(std::vector<Occurrence> occurrences, int width, int height, int rowWidth,
                 std::string location = " 1:  1:  1:0") {
    ElsResult r;
    r.occurrences = std::move(occurrences);
    r.width = width;
    r.height = height;
    r.rowWidth = rowWidth;
    r.location = std::move(location);
    return r;
}

TEST(ResultRow, ColumnsAndSortRecord) {
    struct Case {
        ElsResult result;
        std::string proximity, line, skips;
        int signedSkip;
    };
    const Case cases[] = {
        // One word: width 1, height = its length, the row width is its skip.
        {Result({Occ(17, false)}, 1, 4, 17), "4.12 (1 x 4)", "17", "17", 17},
        {Result({Occ(17, true)}, 1, 4, 17), "4.12 (1 x 4)", "17", "-17", -17},
        // Several words: skips in word order, no spaces; no signed skip to sort by.
        {Result({Occ(5, false), Occ(12, true), Occ(300, false)}, 3, 4, 298), "5.00 (3 x 4)", "298",
         "5,-12,300", 0},
        {Result({Occ(2, true), Occ(2, true)}, 12, 10, 1000), "15.62 (12 x 10)", "1000", "-2,-2", 0},
        {Result({Occ(9, false), Occ(9, false)}, 1, 1, 9), "1.41 (1 x 1)", "9", "9,9", 0},
    };
    for (const Case& c : cases) {
        const ElsResultRow row = FormatElsResultRow(c.result, 7);
        EXPECT_EQ(row.location, " 1:  1:  1:0");
        EXPECT_EQ(row.proximity, c.proximity);
        EXPECT_EQ(row.line, c.line);
        EXPECT_EQ(row.skips, c.skips);
        EXPECT_EQ(row.sort.index, 7);
        EXPECT_EQ(row.sort.rowWidth, c.result.rowWidth);
        EXPECT_EQ(row.sort.signedSkip, c.signedSkip) << c.skips;
        // The sort key is the exact distance, not the rounded text.
        EXPECT_DOUBLE_EQ(row.sort.proximity, std::sqrt(double(c.result.width * c.result.width +
                                                              c.result.height * c.result.height)));
    }
}

// A comma as decimal separator, as a C++ stream would write it under a German locale.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ResultRow, ProximityKeepsItsPointUnderAnyLocale) {
    const ElsResult r = Result({Occ(3, false), Occ(4, false)}, 2, 3, 10);
    const std::locale oldGlobal =
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string oldC = std::setlocale(LC_NUMERIC, nullptr);
    // The gui sets the C locale from the user's environment; try one with a decimal comma.
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                           std::setlocale(LC_NUMERIC, "de_DE") != nullptr;
    const std::string text = FormatElsResultRow(r, 0).proximity;
    std::setlocale(LC_NUMERIC, oldC.c_str());
    std::locale::global(oldGlobal);
    EXPECT_EQ(text, "3.61 (2 x 3)") << (haveComma ? "under de_DE" : "no de_DE locale here");
}

std::vector<ElsResultRow> Rows() {
    // Arrival order 0..4; row widths and proximities chosen so that text order differs from
    // numeric order ("100" < "20", "10.05" < "9.06").
    const ElsResult results[] = {
        Result({Occ(20, false)}, 1, 9, 20),                // 9.06, signed 20
        Result({Occ(100, true)}, 1, 10, 100),              // 10.05, signed -100
        Result({Occ(3, false)}, 1, 9, 3),                  // 9.06 (tie with 0), signed 3
        Result({Occ(7, true)}, 1, 2, 7),                   // 2.24, signed -7
        Result({Occ(5, false), Occ(6, false)}, 2, 2, 100), // 2.83, signed 0
    };
    std::vector<ElsResultRow> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(FormatElsResultRow(results[i], i));
    return rows;
}

std::vector<int> Order(const std::vector<ElsResultRow>& rows) {
    std::vector<int> order;
    for (const ElsResultRow& row : rows)
        order.push_back(row.sort.index);
    return order;
}

TEST(ResultRow, SortsByColumnValueWithArrivalBreakingTies) {
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {3, 4, 0, 2, 1}}, // proximity as a number; the 9.06 tie stays in arrival order
        {2, {2, 3, 0, 1, 4}}, // row width as a number; the 100 tie stays in arrival order
        {3, {1, 3, 2, 4, 0}}, // backward skips first; two words by their skips, word by word
        {0, {0, 1, 2, 3, 4}},
    };
    for (const auto& [column, expected] : cases) {
        std::vector<ElsResultRow> rows = Rows();
        std::reverse(rows.begin(), rows.end()); // the order a previous sort may have left
        SortElsResultRows(rows, column);
        EXPECT_EQ(Order(rows), expected) << "column " << column;
    }
}

TEST(ResultRow, LocationSortsByPlaceInTheTextEitherWay) {
    // Arrival order is not text order: the engine finds results skip by skip. Location sorts
    // by the place of the top-left letter (text order, which the location text's padded
    // numbers would not give as text: " 1:  1: 31:50" before " 1:  1:  2:25").
    const std::pair<std::uint32_t, const char*> found[] = {{12, " 1:  1:  1:13"},
                                                           {1940, " 1:  1: 31:50"},
                                                           {104, " 1:  1:  2:25"},
                                                           {1500, " 1:  1: 28:76"}};
    std::vector<ElsResultRow> rows;
    for (const auto& [position, location] : found) {
        ElsResult result = Result({Occ(5, false)}, 1, 4, 5, location);
        result.topLeft = position;
        rows.push_back(FormatElsResultRow(result, static_cast<int>(rows.size())));
    }
    SortElsResultRows(rows, 0);
    EXPECT_EQ(Order(rows), (std::vector<int>{0, 2, 3, 1}));
    SortElsResultRows(rows, 0, true);
    EXPECT_EQ(Order(rows), (std::vector<int>{1, 3, 2, 0}));
    SortElsResultRows(rows, 2, true); // one row width: ties keep arrival order, backwards
    EXPECT_EQ(Order(rows), (std::vector<int>{3, 2, 1, 0}));
}

TEST(ListOrder, ASecondClickOnAColumnTurnsItsOrderRound) {
    ListOrder order;
    const auto less = [](int a, int b) { return a < b; };
    EXPECT_EQ(order.column, -1);
    const struct {
        int clicked, column;
        bool descending;
    } clicks[] = {{2, 2, false}, {2, 2, true}, {2, 2, false},
                  {0, 0, false}, {0, 0, true}, {3, 3, false}};
    for (const auto& c : clicks) {
        order.Click(c.clicked);
        EXPECT_EQ(order.column, c.column);
        EXPECT_EQ(order.descending, c.descending);
        EXPECT_EQ(order.InOrder(1, 2, less), !c.descending);
    }
}

} // namespace
} // namespace tavlon
