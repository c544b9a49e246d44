#pragma once
// What an ELS search finds: occurrences of one word, and results that combine one occurrence
// per word in the rectangle of a code matrix.

#include <cstdint>
#include <string>
#include <vector>

namespace tavlon {

struct Occurrence {
    // Position of the lowest letter of the sequence; for a backward occurrence that is the
    // position of the word's last letter.
    std::uint32_t start = 0;
    std::uint32_t skip = 0;     // always positive
    std::uint32_t reversed = 0; // 1: the letters at start, start+skip, ... spell the word backwards
    std::uint32_t length = 0;
    std::uint32_t colour = 0;

    bool operator==(const Occurrence&) const = default;
};

struct ElsResult {
    std::vector<Occurrence> occurrences; // one per word, in word order
    int width = 0;                       // columns of the rectangle
    int height = 0;                      // rows of the rectangle
    std::uint32_t topLeft = 0;           // letter position of the upper-left corner
    int rowWidth = 0;                    // letters per matrix row
    std::string location;                // FormatLocation of topLeft
};

} // namespace tavlon
