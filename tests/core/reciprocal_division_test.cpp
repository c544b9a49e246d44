// Division through a reciprocal: the quotient and remainder of / and % for every divisor,
// at the edges where the reciprocal's rounding shows (powers of two, both sides of 2^32,
// dividends near 2^64).

#include "els/reciprocal_division.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tavlon {
namespace {

// Every divisor is checked against the built-in / and % on the same dividends, so any rounding
// slip in the reciprocal shows up as a mismatch on some case.
TEST(ReciprocalDivision, EqualsDivisionAndRemainder) {
    std::vector<std::uint64_t> divisors = {1, 2, 3, 7, 10, 100, 101};
    // For each bit count the divisors 2^bits - 1, 2^bits and 2^bits + 1 are added; at 63 the
    // largest, 2^63 + 1, still fits in 64 bits.
    for (int bits : {8, 16, 31, 32, 33, 48, 63})
        for (std::uint64_t d : {(1ull << bits) - 1, 1ull << bits, (1ull << bits) + 1})
            divisors.push_back(d);
    divisors.push_back(UINT64_MAX - 1);
    divisors.push_back(UINT64_MAX);
    // The fixed seed 17 gives the same random cases on every run, so a failure repeats. Shifting
    // right by random() % 64 spreads values over every magnitude, and the max with 1 keeps zero
    // out of the divisors.
    std::mt19937_64 random(17);
    for (int i = 0; i < 300; ++i)
        divisors.push_back(std::max<std::uint64_t>(1, random() >> (random() % 64)));
    const ReciprocalTable table(1000);
    for (const std::uint64_t d : divisors) {
        // With a large d, d + 1 and 2 * d wrap around, which still yields valid dividends.
        // UINT64_MAX / d * d is the largest multiple of d that fits.
        std::vector<std::uint64_t> xs = {0,
                                         1,
                                         d - 1,
                                         d,
                                         d + 1,
                                         2 * d - 1,
                                         2 * d,
                                         UINT64_MAX,
                                         UINT64_MAX - 1,
                                         UINT64_MAX - d,
                                         UINT64_MAX / d * d,
                                         UINT64_MAX / d * d - 1};
        for (int i = 0; i < 200; ++i)
            xs.push_back(random() >> (random() % 64));
        const Divisor divisor(d);
        for (const std::uint64_t x : xs) {
            const QuotientRemainder qr = divisor.Divide(x);
            ASSERT_EQ(qr.quotient, x / d) << x << " / " << d;
            ASSERT_EQ(qr.remainder, x % d) << x << " % " << d;
            // Only the remainder from DivideBy is checked, and only for divisors the table covers.
            if (d <= table.Limit()) {
                ASSERT_EQ(DivideBy(x, d, table[d]).remainder, x % d) << x << " % " << d;
            }
        }
    }
}

} // namespace
} // namespace tavlon
