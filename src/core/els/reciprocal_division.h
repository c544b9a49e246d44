#pragma once
// Division by a divisor that serves many divisions, through its reciprocal: a multiplication
// and at most one correction in place of a hardware division, with exactly the quotient and
// remainder of / and %. The combination phase divides every occurrence by the same few row
// widths, and a control text's shuffle draws below every number of its range in turn.

#include <cstdint>
#include <vector>

namespace tavlon {

// floor((2^64 - 1) / d) for d >= 1: what DivideBy takes for d.
inline std::uint64_t ReciprocalOf(std::uint64_t d) {
    return ~std::uint64_t{0} / d;
}

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// x / d and x % d for any x, given m = ReciprocalOf(d). m is at most 2^64 / d and more than
// 2^64 / d - 1, so x * m / 2^64 falls short of x / d by less than 1: the high half of the
// product is the quotient or one less, and the remainder then is below 2d.
inline QuotientRemainder DivideBy(std::uint64_t x, std::uint64_t d, std::uint64_t m) {
    auto q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * m) >> 64);
    std::uint64_t r = x - q * d;
    if (r >= d) {
        r -= d;
        ++q;
    }
    return {q, r};
}

// A divisor with its reciprocal.
class Divisor {
public:
    explicit Divisor(std::uint64_t d) : d_(d), m_(ReciprocalOf(d)) {}
    std::uint64_t Value() const { return d_; }
    QuotientRemainder Divide(std::uint64_t x) const { return DivideBy(x, d_, m_); }

private:
    std::uint64_t d_;
    std::uint64_t m_;
};

// The reciprocals of 1..limit, made once (one division each) and then only read, so that
// threads may share them.
class ReciprocalTable {
public:
    explicit ReciprocalTable(std::uint64_t limit);
    std::uint64_t Limit() const { return reciprocals_.size() - 1; }
    // n in 1..Limit().
    std::uint64_t operator[](std::uint64_t n) const { return reciprocals_[n]; }

private:
    std::vector<std::uint64_t> reciprocals_; // [0] unused
};

} // namespace tavlon
