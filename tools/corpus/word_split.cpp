/*
 * Splits a word list into parts sized in proportion to given weights, moving each cut toward
 * nearby punctuation. ChooseCuts places the cuts one at a time from left to right. For each one it
 * computes the proportional position, scans a window around it and ranks candidates with
 * BoundaryStrength. BoundaryStrength looks at the end of the word before the cut and, for a comma,
 * asks StartsClause about the word after it.
 */
#include "word_split.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

namespace tavlon::corpus_tool {

namespace {

// Only the leading letters are compared, lowercased, so "And" and "then," match while a word
// opening with a quote does not.
bool StartsClause(const std::string& word) {
    static constexpr std::array<std::string_view, 7> kConjunctions{
        "and", "but", "when", "that", "for", "then", "nevertheless"};
    std::string lower;
    for (const char c : word) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::find(kConjunctions.begin(), kConjunctions.end(), lower) != kConjunctions.end();
}

// How good a place the boundary before words[cut] is: 0 = no punctuation there.
int BoundaryStrength(const std::vector<std::string>& words, std::size_t cut) {
    const std::string& before = words[cut - 1];
    std::size_t end = before.size();
    // Example: he said." loses the quote, ends in '.', and scores 4.
    while (end > 0 && (before[end - 1] == '\'' || before[end - 1] == '"' || before[end - 1] == ')'))
        --end; // a closing quote after the mark still ends the clause
    // A word made only of quotes or parentheses counts as no boundary.
    if (end == 0)
        return 0;
    switch (before[end - 1]) {
    case '.':
    case '?':
    case '!':
        return 4;
    case ';':
    case ':':
        return 3;
    case ',':
        return StartsClause(words[cut]) ? 2 : 1;
    default:
        return 0;
    }
}

} // namespace

std::vector<std::size_t> ChooseCuts(const std::vector<std::string>& words,
                                    const std::vector<double>& expected) {
    const std::size_t parts = expected.size();
    const std::size_t n = words.size();
    std::vector<std::size_t> cuts;
    // Fewer than two parts need no cut, and too few words cannot give each part one, so both cases
    // return no cuts.
    if (parts < 2 || n < parts)
        return cuts;
    double total = 0;
    // Weights below 1e-9, including zero or negative ones, are raised to it, so total is positive
    // and the divisions below are safe from zero.
    for (const double e : expected)
        total += std::max(e, 1e-9);
    double before = 0;
    std::size_t previous = 0;
    for (std::size_t i = 0; i + 1 < parts; ++i) {
        const double here = std::max(expected[i], 1e-9);
        const double next = std::max(expected[i + 1], 1e-9);
        before += here;
        // With 10 words and weights {1, 1}: target = 10 * 1 / 2 = 5 and radius = max(1, 0.5 * 10 *
        // 1 / 2) = 2.5, so cuts 3 to 7 are tried, and a sentence end at 6 beats a comma at 5.
        const double target = static_cast<double>(n) * before / total;
        // Look for punctuation no further than half the smaller neighbouring part, so a
        // short part cannot be swallowed by its neighbour.
        const double radius =
            std::max(1.0, 0.5 * static_cast<double>(n) * std::min(here, next) / total);
        // lo starts after the previous cut, so cuts strictly increase; lo never exceeds hi because
        // the previous cut was at most one below this hi.
        const std::size_t lo = previous + 1;
        const std::size_t hi = n - (parts - 1 - i); // leaves a word for every later part
        // When no punctuation lies in range, the rounded proportional point, clamped into lo..hi,
        // is used.
        std::size_t best = std::clamp<std::size_t>(
            static_cast<std::size_t>(std::llround(std::max(target, 0.0))), lo, hi);
        int bestStrength = 0;
        double bestDistance = 0;
        for (std::size_t cut = lo; cut <= hi; ++cut) {
            const double distance = std::abs(static_cast<double>(cut) - target);
            if (distance > radius)
                continue;
            const int strength = BoundaryStrength(words, cut);
            if (strength == 0)
                continue;
            // Strength is at least 1 here, so the first candidate always replaces the fallback;
            // ties go to the smaller distance, and on equal distance the lower cut stays.
            if (strength > bestStrength || (strength == bestStrength && distance < bestDistance)) {
                best = cut;
                bestStrength = strength;
                bestDistance = distance;
            }
        }
        cuts.push_back(best);
        previous = best;
    }
    return cuts;
}

} // namespace tavlon::corpus_tool
