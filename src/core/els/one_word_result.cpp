#include "els/one_word_result.h"

#include "corpus/text_index.h"

namespace tavlon {

bool OneWordResult(const Occurrence& o, int maxHeight, TextIndex* locator, ElsResult& result) {
    // The column's rows: one per letter; the phase keeps a layout under 20,000 letters apart.
    const std::uint64_t rows = o.length > 0 ? o.length - 1 : 0;
    if (maxHeight <= 0 || rows >= static_cast<std::uint64_t>(maxHeight) || rows >= 20000)
        return false;
    result.occurrences.assign(1, o);
    result.width = 1;
    result.height = static_cast<int>(rows + 1);
    result.topLeft = o.start; // its row times the width, plus its column
    result.rowWidth = static_cast<int>(o.skip);
    result.location.clear();
    if (locator)
        locator->FormatLocation(result.topLeft, result.location);
    return true;
}

} // namespace tavlon
