/*
 * Links the search options to the options dialog and to each search. Controls fills the dialog
 * from the options, ApplyOk writes the dialog back, and MinSkipForSearch fixes the minimum-skip
 * mode when a search starts. AsFlag stores each flag as 0 or 1, whatever nonzero value a control
 * holds. With two or more words the minimum-skip mode is forced on, and minSkipChoice keeps the
 * user's own choice for later searches with fewer words.
 */
#include "els/search_options.h"

namespace tavlon {

namespace {

int AsFlag(int value) {
    return value != 0 ? 1 : 0;
}

} // namespace

SearchOptions::SearchOptions(const std::vector<CorpusRange>& ranges) {
    if (!ranges.empty()) {
        rangeStart = ranges.front().first;
        rangeEnd = ranges.front().last;
    }
}

std::vector<std::string> SearchOptions::RangeItems(const std::vector<CorpusRange>& ranges) const {
    if (entireRangeOnly)
        return {kEntireRangeItem};
    std::vector<std::string> items;
    items.reserve(ranges.size());
    for (const CorpusRange& range : ranges)
        items.push_back(range.name);
    return items;
}

int SearchOptions::MinSkipBoxValue(std::size_t wordCount) const {
    return MinSkipBoxEnabled(wordCount) ? AsFlag(minSkipChoice) : 1;
}

SearchOptionsControls SearchOptions::Controls(std::size_t wordCount) const {
    SearchOptionsControls c;
    c.negativeSkips = AsFlag(negativeSkips);
    c.cyclic = AsFlag(cyclic);
    c.maxWidth = maxWidth;
    c.maxHeight = maxHeight;
    // With entireRangeOnly the combo holds only the one item, so index 0 is shown whatever
    // rangeIndex holds.
    c.rangeIndex = entireRangeOnly ? 0 : rangeIndex;
    c.minSkip = MinSkipBoxValue(wordCount);
    c.minSkipEnabled = MinSkipBoxEnabled(wordCount);
    c.rangeEnabled = !entireRangeOnly;
    return c;
}

void SearchOptions::ApplyOk(const SearchOptionsControls& controls, std::size_t wordCount,
                            const std::vector<CorpusRange>& ranges) {
    negativeSkips = AsFlag(controls.negativeSkips);
    cyclic = AsFlag(controls.cyclic);
    maxWidth = controls.maxWidth;
    maxHeight = controls.maxHeight;
    // minSkipOnly takes the box's value even when the box was disabled and forced to 1.
    // MinSkipForSearch works it out again before each search.
    minSkipOnly = AsFlag(controls.minSkip);
    if (wordCount < 2)
        minSkipChoice = AsFlag(controls.minSkip);
    if (entireRangeOnly) {
        rangeIndex = 0;
        rangeStart = rangeEnd = 0; // 0 to 0: the engine searches to the end of the text
    } else if (controls.rangeIndex >= 0 &&
               static_cast<std::size_t>(controls.rangeIndex) < ranges.size()) {
        // A saved search may carry an index that names no row; it must not be used to index.
        rangeIndex = controls.rangeIndex;
        rangeStart = ranges[static_cast<std::size_t>(rangeIndex)].first;
        rangeEnd = ranges[static_cast<std::size_t>(rangeIndex)].last;
    }
}

int SearchOptions::MinSkipForSearch(std::size_t wordCount) {
    // With 3 words this returns 1 even when minSkipChoice is 0. With 1 word it returns the choice
    // as a flag.
    minSkipOnly = wordCount < 2 ? AsFlag(minSkipChoice) : 1;
    return minSkipOnly;
}

} // namespace tavlon
