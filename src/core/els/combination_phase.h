#pragma once
// The second phase of an ELS search: every combination of one occurrence per word, laid out
// at the row widths near the words' skips; a combination whose words lie as straight lines in
// a window of limited width and height becomes a result, at the row width where they lie
// closest together.

#include "els/els_result.h"
#include "els/reciprocal_division.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavlon {

class TextIndex;

// The rows and columns an occurrence covers at a row width.
struct LineBox {
    std::uint64_t minCol = 0, minRow = 0, maxCol = 0, maxRow = 0;
};

// False when the occurrence does not lie on a straight line at row width w (it wraps round a
// row edge).
bool StraightLineBox(const Occurrence& occurrence, std::uint64_t w, LineBox& box);
// The same for w = width.Value(), with no division.
bool StraightLineBox(const Occurrence& occurrence, const Divisor& width, LineBox& box);

struct CombinationInput {
    const std::vector<Occurrence>* lists = nullptr; // one list per word
    int wordCount = 0;
    int maxWidth = 100;
    int maxHeight = 100;
    TextIndex* locator = nullptr;
    const std::atomic<int>* cancel = nullptr;
    std::atomic<std::uint64_t>* comboTotal = nullptr;
    std::atomic<std::uint64_t>* comboDone = nullptr;
};

// Runs the phase and returns its completion code: 0 cancelled, 3 no result (also when a word
// has no occurrence), 4 at least one result. onResult gets each result as it is found.
int RunCombinationPhase(const CombinationInput& input,
                        const std::function<void(const ElsResult&)>& onResult);

} // namespace tavlon
