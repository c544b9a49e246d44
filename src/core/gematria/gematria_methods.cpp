/*
 * Holds the per-letter value tables and the mapping between the calculator's method numbers and
 * the order that windows and reports list them in. GematriaLetterValue picks a table by method.
 * GematriaValue sums a string with it and clamps the result, and GematriaValueRow runs every
 * method in display order. HebrewNumeral spells a number greedily from the Absolute table.
 */
#include "gematria/gematria_methods.h"

#include "corpus/hebrew_letters.h"

#include <cstdint>
#include <limits>

namespace tavlon {

namespace {

// In every table a final and its regular form have the same value, which shows as the repeated
// neighbouring entries.
constexpr int kLetterCount = 27; // 0xE0-0xFA, finals just before their regular forms

// Indexed by code - 0xE0.
constexpr std::array<int, kLetterCount> kAbsolute = {1,  2,  3,  4,  5,  6,   7,   8,   9,
                                                     10, 20, 20, 30, 40, 40,  50,  50,  60,
                                                     70, 80, 80, 90, 90, 100, 200, 300, 400};
constexpr std::array<int, kLetterCount> kOrdinal = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                    10, 11, 11, 12, 13, 13, 14, 14, 15,
                                                    16, 17, 17, 18, 18, 19, 20, 21, 22};
constexpr std::array<int, kLetterCount> kAtbash = {400, 300, 200, 100, 90, 80, 70, 60, 50,
                                                   40,  30,  30,  20,  10, 10, 9,  9,  8,
                                                   7,   6,   6,   5,   5,  4,  3,  2,  1};
constexpr std::array<int, kLetterCount> kAtbach = {9,  8,  7,  6,  5,  4,   3,   2,   1,
                                                   90, 80, 80, 70, 60, 60,  50,  50,  40,
                                                   30, 20, 20, 10, 10, 400, 300, 200, 100};

constexpr std::string_view kReportNames[kGematriaMethodCount] = {
    "Absolute", "Reduced", "IntegralReduced", "Ordinal", "Squared", "Atbash", "Atbach"};
constexpr std::string_view kButtonNames[kGematriaMethodCount] = {
    "Absolute", "Reduced", "Integral Reduced", "Ordinal", "Squared", "Atbash", "Atbach"};

// Reduces a value to 1-9 by its remainder: 18 leaves 0 and gives 9, 11 gives 2, and 0 also gives
// 9.
int ReducedDigit(int value) {
    const int r = value % 9;
    return r == 0 ? 9 : r;
}

} // namespace

int GematriaMethodOfDisplay(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= kGematriaMethodCount)
        return -1;
    return kGematriaDisplayOrder[displayIndex];
}

int GematriaDisplayOfMethod(int method) {
    // Linear inverse of kGematriaDisplayOrder: method 3 (Squared) is found at display index 4.
    for (int i = 0; i < kGematriaMethodCount; ++i)
        if (kGematriaDisplayOrder[i] == method)
            return i;
    return -1;
}

std::string_view GematriaReportName(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= kGematriaMethodCount)
        return {};
    return kReportNames[displayIndex];
}

std::string_view GematriaButtonName(int displayIndex) {
    if (displayIndex < 0 || displayIndex >= kGematriaMethodCount)
        return {};
    return kButtonNames[displayIndex];
}

int GematriaLetterValue(int method, std::uint8_t letter) {
    if (!IsHebrewLetter(letter))
        return 0;
    const int i = letter - kAleph;
    switch (method) {
    case kGematriaAbsolute:
    // Integral Reduced adds the Absolute values here, and GematriaValue reduces only the finished
    // sum.
    case kGematriaIntegralReduced:
        return kAbsolute[i];
    case kGematriaReduced:
        return ReducedDigit(kOrdinal[i]);
    case kGematriaSquared:
        // Squared squares the ordinal, so the last entry, 22, gives 484.
        return kOrdinal[i] * kOrdinal[i];
    case kGematriaOrdinal:
        return kOrdinal[i];
    case kGematriaAtbash:
        return kAtbash[i];
    case kGematriaAtbach:
        return kAtbach[i];
    default:
        return 0;
    }
}

int GematriaValue(std::string_view text, int method) {
    if (method < 0 || method >= kGematriaMethodCount)
        return 0;
    // Summed wide: a pasted text long enough to pass the int range must not wrap.
    std::int64_t sum = 0;
    for (char c : text)
        sum += GematriaLetterValue(method, static_cast<std::uint8_t>(c));
    // The remainder is reduced again so that a multiple of 9 gives 9. A sum of 913 leaves 4, and a
    // non-empty text with no letters sums to 0 and gives 9.
    if (method == kGematriaIntegralReduced)
        return text.empty() ? 0 : ReducedDigit(static_cast<int>(sum % 9));
    // No table holds a negative value, so only the top needs clamping.
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(sum);
}

std::array<int, kGematriaMethodCount> GematriaValueRow(std::string_view text) {
    std::array<int, kGematriaMethodCount> row{};
    for (int i = 0; i < kGematriaMethodCount; ++i)
        row[static_cast<std::size_t>(i)] = GematriaValue(text, GematriaMethodOfDisplay(i));
    return row;
}

std::string HebrewNumeral(unsigned number) {
    if (number == 0 || number > 10000)
        return {};
    std::string out;
    unsigned n = number;
    // Thousands: aleph (1) to yud (10) times 1000.
    while (n > 999) {
        int letter = 9; // yud
        while (static_cast<unsigned>(kAbsolute[letter]) * 1000 > n)
            --letter;
        out.push_back(static_cast<char>(kAleph + letter));
        n -= static_cast<unsigned>(kAbsolute[letter]) * 1000;
    }
    // The rest from tav down; a regular form sits after its final form, so it wins a tie.
    while (n > 0) {
        int letter = kLetterCount - 1;
        while (static_cast<unsigned>(kAbsolute[letter]) > n)
            --letter;
        out.push_back(static_cast<char>(kAleph + letter));
        n -= static_cast<unsigned>(kAbsolute[letter]);
    }
    // Fifteen and sixteen are not written yud-he and yud-vav, letters of the divine name.
    constexpr char kTet = '\xE8', kYud = '\xE9', kHe = '\xE4', kVav = '\xE5', kZayin = '\xE6';
    // Pairs are checked across the whole string, so 115, drawn as the 100 letter followed by
    // yud-he, becomes the 100 letter followed by tet-vav.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == kYud && out[i + 1] == kHe) {
            out[i] = kTet;
            out[i + 1] = kVav;
        } else if (out[i] == kYud && out[i + 1] == kVav) {
            out[i] = kTet;
            out[i + 1] = kZayin;
        }
    }
    return out;
}

} // namespace tavlon
