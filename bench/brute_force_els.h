#pragma once
// The plain way to find a word's equidistant letter sequences, kept as the yardstick for the
// engine: every start that holds the word's first letter, every skip of the range, the
// letters compared one by one until the first mismatch.

#include <cstdint>
#include <string>
#include <vector>

namespace tavlon::bench {

struct BruteForceOutcome {
    std::uint64_t occurrences = 0; // matches kept over both passes
    bool limitExceeded = false;    // a pass found more matches than the engine accepts
    std::uint64_t positionsVisited = 0;
};

// Counts the occurrences of word (Windows-1255 letters, finals already folded) in
// letters[rangeStart..end] at skips lo..hi, forwards and, with backward, read backwards (no
// backward pass for a palindrome). A pass stops at its 65,536th match and then the search
// ends, as the engine's does, so both do the same work up to the same point of the text;
// without limited, both passes find every match.
BruteForceOutcome BruteForceEls(const std::vector<std::uint8_t>& letters, const std::string& word,
                                std::uint32_t lo, std::uint32_t hi, std::uint32_t rangeStart,
                                std::uint32_t end, bool backward, bool limited = true);

} // namespace tavlon::bench
