/*
 * Turns a view's search options into engine parameters and resolves range names and indices
 * against the corpus ranges. SearchParamsFor changes options as well: through MinSkipForSearch it
 * stores the minimum-skip mode for this word count in options.minSkipOnly. A non-null translation
 * table also switches translation on.
 */
#include "els/search_setup.h"

#include <utility>

namespace tavlon {

SearchParams SearchParamsFor(SearchOptions& options, std::size_t wordCount, TextIndex* locator,
                             std::string fileId, const std::uint8_t* translationTable) {
    SearchParams params;
    params.rangeStart = options.rangeStart;
    params.rangeEnd = options.rangeEnd;
    params.cyclic = options.cyclic ? 1 : 0;
    params.negativeSkips = options.negativeSkips ? 1 : 0;
    params.minSkipOnly = options.MinSkipForSearch(wordCount);
    params.maxWidth = options.maxWidth;
    params.maxHeight = options.maxHeight;
    params.locator = locator;
    params.fileId = std::move(fileId);
    params.translate = translationTable ? 1 : 0;
    params.translationTable = translationTable;
    return params;
}

const std::vector<std::string_view>& RangeNames() {
    static const std::vector<std::string_view> names = {
        "torah", "tanach", "genesis", "exodus", "leviticus", "numbers", "deuteronomy"};
    return names;
}

std::optional<int> RangeIndexOfName(std::string_view name, const std::vector<CorpusRange>& ranges) {
    const auto& names = RangeNames();
    for (std::size_t i = 0; i < names.size() && i < ranges.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

bool SelectRange(SearchOptions& options, int index, const std::vector<CorpusRange>& ranges) {
    // An index outside ranges leaves the options unchanged and returns false.
    if (index < 0 || static_cast<std::size_t>(index) >= ranges.size())
        return false;
    options.rangeIndex = index;
    options.rangeStart = ranges[static_cast<std::size_t>(index)].first;
    options.rangeEnd = ranges[static_cast<std::size_t>(index)].last;
    return true;
}

} // namespace tavlon
