#pragma once
// The search-wide options of an ELS search view. Each view owns one object; it lives as long
// as the view and is not kept in the program's settings. The options dialog edits it through
// Controls() and ApplyOk(), and the view asks it for the minimum-skip mode of each search.

#include "corpus/book_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlon {

// The skips 1..N a minimum-skip search tries first, unless the user sets another depth.
inline constexpr int kDefaultPrescanDepth = 3;

// The single range item of a view that always searches its whole text.
inline constexpr const char* kEntireRangeItem = "Entire Range";

// What the options dialog's controls hold: filled from the options when it opens, read back
// from the controls when OK is pressed.
struct SearchOptionsControls {
    int negativeSkips = 1;
    int cyclic = 0;
    int maxWidth = 100;
    int maxHeight = 100;
    int rangeIndex = 0;         // selected item of the range combo; -1 when none is selected
    int minSkip = 1;            // the "Search for minimum skip only" box
    bool minSkipEnabled = true; // the box can be changed (fewer than 2 words)
    bool rangeEnabled = true;   // the combo can be changed (not "Entire Range" only)

    bool operator==(const SearchOptionsControls&) const = default;
};

struct SearchOptions {
    int negativeSkips = 1;
    int cyclic = 0;
    int maxHeight = 100;
    int maxWidth = 100;
    int rangeIndex = 0;
    int minSkipOnly = 0; // the value the next search uses; see MinSkipForSearch
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeEnd = 0;
    int minSkipChoice = 1;     // the user's own choice, which counts while there are < 2 words
    int entireRangeOnly = 0;   // 1 in the imported-text view: the whole text, no range choice
    int reverseForDisplay = 1; // words are shown reversed (right-to-left text)

    // rangeStart and rangeEnd stay 0 until a range is chosen; views of the Hebrew text are
    // built with the constructor that takes the corpus ranges.
    SearchOptions() = default;
    // The defaults, with the range of the first row of ranges ("All the Torah").
    explicit SearchOptions(const std::vector<CorpusRange>& ranges);

    // Items of the range combo, in the order of rangeIndex.
    std::vector<std::string> RangeItems(const std::vector<CorpusRange>& ranges) const;

    // The minimum-skip box: with 2 or more words it is checked and disabled, because such a
    // search always runs in minimum-skip mode; with fewer it shows the user's last choice.
    static bool MinSkipBoxEnabled(std::size_t wordCount) { return wordCount < 2; }
    int MinSkipBoxValue(std::size_t wordCount) const;

    SearchOptionsControls Controls(std::size_t wordCount) const;

    // OK in the options dialog. The range comes from row rangeIndex of ranges; an index that
    // names no row leaves rangeIndex and the range as they were. With entireRangeOnly the one
    // item means the whole text (0, 0). minSkipChoice changes only with fewer than 2 words.
    void ApplyOk(const SearchOptionsControls& controls, std::size_t wordCount,
                 const std::vector<CorpusRange>& ranges);

    // Called when a search starts: sets minSkipOnly for wordCount words (the choice with
    // fewer than 2 words, else 1) and returns it.
    int MinSkipForSearch(std::size_t wordCount);

    bool operator==(const SearchOptions&) const = default;
};

} // namespace tavlon
