/*
 * Builds the reciprocal table once, one division per divisor.
 */
#include "els/reciprocal_division.h"

namespace tavlon {

ReciprocalTable::ReciprocalTable(std::uint64_t limit) : reciprocals_(limit + 1, 0) {
    for (std::uint64_t n = 1; n <= limit; ++n)
        reciprocals_[n] = ReciprocalOf(n);
}

} // namespace tavlon
