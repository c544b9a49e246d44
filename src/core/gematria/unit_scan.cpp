#include "gematria/unit_scan.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"

#include <algorithm>
#include <array>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TAVLON_GEMATRIA_AVX2 1
#include <immintrin.h>
#endif

namespace tavlon {

namespace {

#ifdef TAVLON_GEMATRIA_AVX2

// Blocks of 32 bytes per pass of the vector loop, between which its candidates are checked.
constexpr std::uint32_t kChunksPerPass = 128;

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

constexpr auto kByteMod9 = [] {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i % 9);
    return table;
}();

// Each byte's remainder modulo 9 (x up to 255): x = 16h + l leaves 7h + l.
__attribute__((target("avx2"))) inline __m256i Mod9(__m256i x) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i sevens = _mm256_setr_epi8(0, 7, 5, 3, 1, 8, 6, 4, 2, 0, 7, 5, 3, 1, 8, 6, //
                                            0, 7, 5, 3, 1, 8, 6, 4, 2, 0, 7, 5, 3, 1, 8, 6);
    const __m256i eight = _mm256_set1_epi8(8);
    const __m256i nine = _mm256_set1_epi8(9);
    __m256i y = _mm256_add_epi8(
        _mm256_shuffle_epi8(sevens, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)),
        _mm256_and_si256(x, nibble)); // at most 23
    y = _mm256_sub_epi8(y, _mm256_and_si256(_mm256_cmpgt_epi8(y, eight), nine));
    return _mm256_sub_epi8(y, _mm256_and_si256(_mm256_cmpgt_epi8(y, eight), nine));
}

// Scans `chunks` blocks of 32 bytes from text + from, each as two 16-byte halves, one byte a
// letter. open is the sum (modulo 256, or 9) of the unit still open before the first byte; the
// result is that of the unit open after the last. Writes the position of every start byte that
// closes a unit that passes to candidates[count...], which has room for 32 a block and 8 more.
//
// Sums: sums modulo 256 equal to target modulo 256 pass, to be counted again in full.
// Nines (Integral Reduced): letterValues are Absolute values modulo 9 and the open sum is kept
// modulo 9, so no sum inside the loop reaches 256 and a remainder equal to target modulo 9
// is a match.
template <bool kNines>
__attribute__((target("avx2,popcnt"))) std::uint32_t
ScanChunksAvx2(const std::uint8_t* text, std::uint32_t from, std::uint32_t chunks,
               const std::int32_t* letterValues, bool verses, std::uint8_t target,
               std::uint32_t open, std::uint32_t* candidates, std::uint32_t& count) {
    // The open sum carried from half to half: the next value is taken to 0-8 by one step, a
    // value found inside a half (at most 16 * 8) by a remainder off the carried chain.
    auto step = [](std::uint32_t x) { return kNines ? (x >= 9 ? x - 9 : x) : x & 0xFF; };
    auto reduce = [](std::uint32_t x) { return kNines ? kByteMod9[x & 0xFF] : x & 0xFF; };
    // The letter values modulo 256 for stream codes 0x20-0x2F and 0x30-0x3F, in both halves.
    alignas(32) std::uint8_t tables[2][32];
    alignas(32) std::uint8_t laneNumbers[32];
    for (int j = 0; j < 16; ++j)
        for (int half = 0; half < 2; ++half) {
            tables[0][half * 16 + j] = static_cast<std::uint8_t>(letterValues[0x20 + j]);
            tables[1][half * 16 + j] = static_cast<std::uint8_t>(letterValues[0x30 + j]);
            laneNumbers[half * 16 + j] = static_cast<std::uint8_t>(j + 1);
        }
    const __m256i tableA = _mm256_load_si256(reinterpret_cast<const __m256i*>(tables[0]));
    const __m256i tableB = _mm256_load_si256(reinterpret_cast<const __m256i*>(tables[1]));
    const __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(laneNumbers));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i codeMask = _mm256_set1_epi8(0x3F);
    const __m256i base20 = _mm256_set1_epi8(0x20);
    const __m256i base30 = _mm256_set1_epi8(0x30);
    const __m256i fifteen = _mm256_set1_epi8(15);
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(kNines ? target % 9 : target));
    const __m256i firstLane = _mm256_setr_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1,
                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Byte 0 of a 32-bit word to the low half, byte 1 to the high half.
    const __m256i halves = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
                                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    for (std::uint32_t k = 0; k < chunks; ++k) {
        const std::uint32_t at = from + k * 32;
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
        const __m256i code = _mm256_and_si256(x, codeMask);
        __m256i ia = _mm256_sub_epi8(code, base20);
        ia = _mm256_or_si256(ia, _mm256_cmpgt_epi8(ia, fifteen)); // high bit: looks up 0
        const __m256i ib = _mm256_sub_epi8(code, base30);
        const __m256i value =
            _mm256_or_si256(_mm256_shuffle_epi8(tableA, ia), _mm256_shuffle_epi8(tableB, ib));
        // 0xFF at the bytes that start a unit (the start bit moved to the sign).
        const __m256i starts = _mm256_cmpgt_epi8(zero, verses ? _mm256_add_epi8(x, x) : x);

        // Sums through each byte of its half, and before it.
        __m256i sum = _mm256_add_epi8(value, _mm256_slli_si256(value, 1));
        sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 2));
        sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 4));
        sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 8));
        const __m256i before = _mm256_sub_epi8(sum, value);
        // 1 + the lane of the latest start byte at or before each lane of its half; 0 if none.
        __m256i latest = _mm256_and_si256(starts, lanes);
        latest = _mm256_max_epu8(latest, _mm256_slli_si256(latest, 1));
        latest = _mm256_max_epu8(latest, _mm256_slli_si256(latest, 2));
        latest = _mm256_max_epu8(latest, _mm256_slli_si256(latest, 4));
        latest = _mm256_max_epu8(latest, _mm256_slli_si256(latest, 8));
        const __m256i none = _mm256_cmpeq_epi8(latest, zero);
        // Where the open unit starts, for the units that start inside the half (index -1
        // looks up 0 elsewhere).
        const __m256i inside = _mm256_shuffle_epi8(before, _mm256_sub_epi8(latest, one));

        // The open unit's sum after each half: carried on through a half without a start,
        // else counted from the half's last start (its sum minus the sum before that start).
        const auto noneBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
        const __m256i exits = _mm256_unpackhi_epi8(_mm256_sub_epi8(sum, inside), sum);
        const auto exitLow = static_cast<std::uint32_t>(_mm256_extract_epi16(exits, 7));
        const auto exitHigh = static_cast<std::uint32_t>(_mm256_extract_epi16(exits, 15));
        const std::uint32_t addLow = reduce(exitLow >> 8), addHigh = reduce(exitHigh >> 8);
        const std::uint32_t fromLow = reduce(exitLow & 0xFF), fromHigh = reduce(exitHigh & 0xFF);
        // Chosen without branches: in verses a half holds a start about every third time.
        const std::uint32_t lowHasNone = 0 - ((noneBits >> 15) & 1);
        const std::uint32_t highHasNone = 0 - (noneBits >> 31);
        const std::uint32_t openHigh = (step(open + addLow) & lowHasNone) | (fromLow & ~lowHasNone);
        // Minus the open sums: where the open unit starts in the sums of each half.
        const __m256i carries =
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(((0 - open) & 0xFF) |
                                                                   (((0 - openHigh) & 0xFF) << 8))),
                                halves);
        open = (step(openHigh + addHigh) & highHasNone) | (fromHigh & ~highHasNone);

        const __m256i openStart = _mm256_or_si256(inside, _mm256_and_si256(none, carries));
        // A start byte closes the unit that was open one lane back.
        const __m256i previous =
            _mm256_or_si256(_mm256_slli_si256(openStart, 1), _mm256_and_si256(firstLane, carries));
        __m256i unitSum = _mm256_sub_epi8(before, previous);
        if constexpr (kNines)
            unitSum = Mod9(unitSum);
        const __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(unitSum, wanted), starts);
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
        // Eight positions are written whether there are so many or not, so that the loop does
        // not end at a different place each time: Integral Reduced passes every ninth word.
        if ((kNines && !verses) || mask) {
            std::uint32_t* out = candidates + count;
            const auto n = static_cast<std::uint32_t>(__builtin_popcount(mask));
            for (int i = 0; i < 8; ++i) {
                out[i] = at + static_cast<std::uint32_t>(__builtin_ctz(mask | 0x80000000u));
                mask &= mask - 1;
            }
            for (std::uint32_t i = 8; i < n; ++i) {
                out[i] = at + static_cast<std::uint32_t>(__builtin_ctz(mask));
                mask &= mask - 1;
            }
            count += n;
        }
    }
    return open;
}

#endif

} // namespace

GematriaUnitScanner::GematriaUnitScanner(GematriaUnit unit, int method, int target,
                                         bool allowVector)
    : startBit_(unit == GematriaUnit::kVerses ? kVerseStartBit : kWordStartBit), method_(method),
      target_(target) {
    for (int code = 0; code < 64; ++code) {
        letterValues_[code] =
            GematriaLetterValue(method, StreamByteToHebrew(static_cast<std::uint8_t>(code)));
        vectorValues_[code] =
            method == kGematriaIntegralReduced ? letterValues_[code] % 9 : letterValues_[code];
    }
    // A unit has at least one byte, so Integral Reduced gives it 1 to 9; nothing is worth 0
    // or less.
    searchable_ = method >= 0 && method < kGematriaMethodCount && target > 0 &&
                  (method != kGematriaIntegralReduced || target <= 9);
#ifdef TAVLON_GEMATRIA_AVX2
    vector_ = allowVector && searchable_ && HasAvx2();
#else
    (void)allowVector;
#endif
}

bool GematriaUnitScanner::Matches(std::uint64_t sum) const {
    if (method_ == kGematriaIntegralReduced) {
        const auto r = static_cast<int>(sum % 9);
        return (r == 0 ? 9 : r) == target_;
    }
    return sum == static_cast<std::uint64_t>(target_);
}

std::uint32_t GematriaUnitScanner::UnitStart(std::span<const std::uint8_t> text, std::uint32_t end,
                                             std::uint64_t* sum) const {
    // One walk back that also sums: the loop's end is the one branch it cannot foresee.
    std::uint64_t total = 0;
    std::uint32_t p = end;
    while (p > 0) {
        --p;
        total += static_cast<std::uint64_t>(letterValues_[text[p] & kStreamLetterMask]);
        if (text[p] & startBit_)
            break;
    }
    *sum = total;
    return p;
}

void GematriaUnitScanner::ScanPlain(const std::uint8_t* text, std::uint32_t from, std::uint32_t to,
                                    std::vector<Match>& matches) {
    for (std::uint32_t p = from; p < to; ++p) {
        const std::uint8_t b = text[p];
        if (b & startBit_) {
            if (open_ && Matches(unitSum_))
                matches.push_back({unitStart_, p});
            unitStart_ = p;
            unitSum_ = 0;
        }
        unitSum_ += static_cast<std::uint64_t>(letterValues_[b & kStreamLetterMask]);
        open_ = true;
    }
}

void GematriaUnitScanner::Scan(std::span<const std::uint8_t> text, std::uint32_t from,
                               std::uint32_t to, std::vector<Match>& matches) {
    if (to > text.size())
        to = static_cast<std::uint32_t>(text.size());
    if (!searchable_ || from >= to)
        return;
    std::uint32_t p = from;
#ifdef TAVLON_GEMATRIA_AVX2
    if (vector_ && to - from >= 32) {
        const std::uint32_t chunks = (to - from) / 32;
        const bool verses = startBit_ == kVerseStartBit;
        const bool nines = method_ == kGematriaIntegralReduced;
        auto open = static_cast<std::uint32_t>(nines ? unitSum_ % 9 : unitSum_ & 0xFF);
        const auto target = static_cast<std::uint8_t>(target_);
        candidates_.resize(kChunksPerPass * 32 + 8);
        for (std::uint32_t done = 0; done < chunks;) {
            const std::uint32_t n = std::min(kChunksPerPass, chunks - done);
            std::uint32_t count = 0;
            if (nines)
                open = ScanChunksAvx2<true>(text.data(), from + done * 32, n, vectorValues_, verses,
                                            target, open, candidates_.data(), count);
            else
                open = ScanChunksAvx2<false>(text.data(), from + done * 32, n, vectorValues_,
                                             verses, target, open, candidates_.data(), count);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint32_t end = candidates_[i];
                // The sums' filter also passes units that only agree modulo 256: count those
                // again.
                std::uint64_t sum = 0;
                const std::uint32_t start = UnitStart(text, end, &sum);
                if (start < end && (nines || Matches(sum)))
                    matches.push_back({start, end});
            }
            done += n;
        }
        p = from + chunks * 32;
        unitStart_ = UnitStart(text, p, &unitSum_);
        open_ = true;
    }
#endif
    ScanPlain(text.data(), p, to, matches);
}

void GematriaUnitScanner::Finish(std::span<const std::uint8_t> text, std::vector<Match>& matches) {
    const auto end = static_cast<std::uint32_t>(text.size());
    if (searchable_ && open_ && Matches(unitSum_))
        matches.push_back({unitStart_, end});
    open_ = false;
    unitStart_ = 0;
    unitSum_ = 0;
}

} // namespace tavlon
