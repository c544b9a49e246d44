#pragma once

#include <cstdint>
#include <string>

namespace tavlon {

// One ELS search word with its own skip range and display colour (0x00BBGGRR).
struct SearchWord {
    static constexpr int kDefaultFirstSkip = 1;
    static constexpr int kDefaultLastSkip = 20000;
    static constexpr std::uint32_t kDefaultColour = 255; // pure red

    int firstSkip = kDefaultFirstSkip;
    int lastSkip = kDefaultLastSkip;
    std::string word; // letters in reading order (Windows-1255 for Hebrew)
    std::uint32_t colour = kDefaultColour;

    bool operator==(const SearchWord&) const = default;
};

} // namespace tavlon
