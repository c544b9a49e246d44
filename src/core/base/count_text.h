#pragma once
// Numbers as the windows and reports show them to a reader: digits in groups of three.

#include <cstdint>
#include <string>

namespace tavlon {

// "1,234,567"; negative numbers keep their sign.
std::string GroupedNumber(std::int64_t value);

// "1 result", "1,234 results": a count of what noun names (its plural adds an "s").
std::string CountOf(std::uint64_t count, const std::string& noun);

} // namespace tavlon
