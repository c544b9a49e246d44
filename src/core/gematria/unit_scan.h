#pragma once
// The inner loop of the gematria search: walks a Tanach.dat stream once and finds every word
// or verse whose value by a method is the target. A unit begins at a byte with the unit's
// start bit (0x80 word, 0x40 verse) and runs to the next such byte or the end of the text; the
// bytes before the first start bit, if any, form a unit too.
//
// Where the processor has AVX2 a vector loop does the work: for the methods that sum letter
// values it compares unit sums modulo 256 and counts the few units that pass again in full;
// for Integral Reduced it follows the sums modulo 9 exactly. Other processors use the plain
// loop. Both give the same finds in the same order.

#include <cstdint>
#include <span>
#include <vector>

namespace tavlon {

enum class GematriaUnit : int { kWords = 0, kVerses = 1 };

class GematriaUnitScanner {
public:
    // A matching unit: its bytes are text[start, end).
    struct Match {
        std::uint32_t start;
        std::uint32_t end;

        bool operator==(const Match&) const = default;
    };

    // allowVector false keeps to the plain loop whatever the processor.
    GematriaUnitScanner(GematriaUnit unit, int method, int target, bool allowVector = true);

    // Scans text[from, to), where from is where the previous call stopped (0 at first), and
    // appends the units that end in this stretch and match, in text order. The unit still open
    // at `to` is carried to the next call.
    void Scan(std::span<const std::uint8_t> text, std::uint32_t from, std::uint32_t to,
              std::vector<Match>& matches);
    // Evaluates the unit open at the end of the text (call once, after the last Scan).
    void Finish(std::span<const std::uint8_t> text, std::vector<Match>& matches);

    bool UsesVectorLoop() const { return vector_; }

private:
    void ScanPlain(const std::uint8_t* text, std::uint32_t from, std::uint32_t to,
                   std::vector<Match>& matches);
    bool Matches(std::uint64_t sum) const;
    // Where the unit that ends at end starts (0 when no start byte comes before it), and its
    // exact sum.
    std::uint32_t UnitStart(std::span<const std::uint8_t> text, std::uint32_t end,
                            std::uint64_t* sum) const;

    std::uint8_t startBit_;
    int method_;
    int target_;
    bool vector_ = false;
    bool searchable_ = false;            // a target no unit can have finds nothing
    std::int32_t letterValues_[64] = {}; // by stream code (byte & 0x3F)
    std::int32_t vectorValues_[64] = {}; // what the vector loop adds: modulo 9 for Integral Reduced
    // The open unit: where it starts, whether it has a byte yet, and its sum so far.
    std::uint32_t unitStart_ = 0;
    bool open_ = false;
    std::uint64_t unitSum_ = 0;
    std::vector<std::uint32_t> candidates_;
};

} // namespace tavlon
