/*
 * Formats counts for display, with commas between groups of three digits and a plural "s" unless
 * the count is 1.
 */
#include "base/count_text.h"

namespace tavlon {

std::string GroupedNumber(std::int64_t value) {
    // The magnitude is negated as unsigned, so INT64_MIN does not overflow.
    const std::string digits =
        std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : std::uint64_t(value));
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // With "1234567", a comma goes before i=1 and i=4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string CountOf(std::uint64_t count, const std::string& noun) {
    return GroupedNumber(static_cast<std::int64_t>(count)) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace tavlon
