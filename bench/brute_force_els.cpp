/*
 * Counts a word's equidistant letter sequences the plain way: BruteForceEls checks its arguments,
 * clamps end to the text, then runs Pass forwards and, when asked and the word is not a
 * palindrome, again with the reversed word. Both passes add to one outcome, and a forward pass
 * stopped at the match limit ends the search.
 */
#include "brute_force_els.h"

#include "els/occurrence_scan.h"

#include <algorithm>

namespace tavlon::bench {

namespace {

// One reading direction. Returns false when the pass stopped at the match limit.
bool Pass(const std::vector<std::uint8_t>& letters, const std::string& word, std::uint64_t lo,
          std::uint64_t hi, std::uint64_t rangeStart, std::uint64_t end, bool limited,
          BruteForceOutcome& outcome) {
    const std::uint8_t* text = letters.data();
    const auto* w = reinterpret_cast<const std::uint8_t*>(word.data());
    const std::uint64_t length = word.size();
    std::uint64_t matches = 0;
    for (std::uint64_t p = rangeStart; p <= end; ++p) {
        ++outcome.positionsVisited;
        if (text[p] != w[0])
            continue;
        for (std::uint64_t s = lo; s <= hi; ++s) {
            // Skips rise, so once the last letter lies past end, every larger skip's does too;
            // length 4, p 10, s 5 puts it at 25.
            if (p + (length - 1) * s > end)
                break;
            std::uint64_t k = 1;
            while (k < length && text[p + k * s] == w[k])
                ++k;
            if (k < length)
                continue;
            // A limited stop records exactly kMatchLimit, not the match that went over it.
            if (++matches > kMatchLimit && limited) {
                outcome.limitExceeded = true;
                outcome.occurrences += kMatchLimit;
                return false;
            }
        }
    }
    outcome.occurrences += matches;
    return true;
}

} // namespace

BruteForceOutcome BruteForceEls(const std::vector<std::uint8_t>& letters, const std::string& word,
                                std::uint32_t lo, std::uint32_t hi, std::uint32_t rangeStart,
                                std::uint32_t end, bool backward, bool limited) {
    BruteForceOutcome outcome;
    if (word.size() < 2 || letters.empty() || lo < 1 || lo > hi)
        return outcome;
    // Letters is not empty here, so size - 1 does not wrap.
    end = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(letters.size() - 1));
    if (rangeStart > end)
        return outcome;
    if (!Pass(letters, word, lo, hi, rangeStart, end, limited, outcome))
        return outcome;
    const std::string reversed(word.rbegin(), word.rend());
    // A palindrome read backwards gives the same matches, which would count them twice.
    if (backward && reversed != word)
        Pass(letters, reversed, lo, hi, rangeStart, end, limited, outcome);
    return outcome;
}

} // namespace tavlon::bench
