/*
 * Makes control texts for significance tests by shuffling a stored text in place: its letters, its
 * words or its verses within a byte range. The random stream comes from a seed and an index, so
 * the same pair always reproduces the same control. Letter shuffles exchange only the bits under a
 * letter mask and leave the other bits of each byte where they are. Word and verse shuffles move
 * whole runs of bytes that begin at a start bit. CodeLetters and ShuffleCodedLetters work on a
 * separate coded copy of the letters.
 */
#include "significance/control_text.h"

#include "corpus/hebrew_letters.h"

#include <algorithm>

namespace tavlon {

namespace {

// One SplitMix64 step: advances state by a fixed increment and mixes the result into a 64-bit
// output.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Moves the units [starts[u], starts[u + 1]) of bytes into a shuffled order.
void ShuffleUnits(std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& starts,
                  std::uint32_t end, ControlRandom& random, const ReciprocalTable* table) {
    const std::size_t units = starts.size();
    // order starts as the identity; the swaps ShuffleIndices asks for permute it, and the bytes
    // are then copied unit by unit in that order.
    std::vector<std::uint32_t> order(units);
    for (std::size_t u = 0; u < units; ++u)
        order[u] = static_cast<std::uint32_t>(u);
    ShuffleIndices(
        units, random, [&](std::size_t a, std::size_t b) { std::swap(order[a], order[b]); }, table);
    std::vector<std::uint8_t> out;
    out.reserve(end - starts.front());
    for (const std::uint32_t u : order) {
        const std::uint32_t from = starts[u];
        // The last unit runs to end, which lies before last + 1 when MakeControl has left a
        // trailing piece in place.
        const std::uint32_t to = u + 1 < units ? starts[u + 1] : end;
        out.insert(out.end(), bytes.begin() + from, bytes.begin() + to);
    }
    // The units cover starts.front() to end without gaps, so copying back over that span keeps its
    // length and leaves bytes outside it untouched.
    std::copy(out.begin(), out.end(), bytes.begin() + starts.front());
}

} // namespace

std::string_view ControlKindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::kLetters:
        return "letters";
    case ControlKind::kWords:
        return "words";
    case ControlKind::kVerses:
        return "verses";
    case ControlKind::kText:
        return "text";
    }
    // Reached only with a value outside the enumerators; it falls back to the first name.
    return "letters";
}

std::optional<ControlKind> ControlKindOfName(std::string_view name) {
    for (ControlKind kind :
         {ControlKind::kLetters, ControlKind::kWords, ControlKind::kVerses, ControlKind::kText})
        if (ControlKindName(kind) == name)
            return kind;
    return std::nullopt;
}

ControlRandom::ControlRandom(std::uint64_t seed, std::uint64_t index) {
    // The seed and the index go through separate mixing rounds, so that nearby seeds and
    // nearby indices give unrelated streams.
    std::uint64_t state = seed;
    std::uint64_t mixed = SplitMix64(state);
    state = mixed ^ (index * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull);
    for (auto& word : s_)
        word = SplitMix64(state);
}

std::uint64_t ControlWindowStart(std::uint64_t sourceLetters, std::uint64_t rangeLetters,
                                 std::uint64_t seed, std::uint64_t index) {
    // A range as long as the source or longer starts at 0; otherwise Below gets one more than the
    // letters left over, so 100 and 30 give Below(71), one for each start from 0 to 70 at which
    // the window fits.
    if (sourceLetters <= rangeLetters)
        return 0;
    ControlRandom random(seed, index);
    return random.Below(sourceLetters - rangeLetters + 1);
}

bool MakeControl(StoredText& text, std::uint32_t first, std::uint32_t last, ControlKind kind,
                 std::uint64_t seed, std::uint64_t index, const ReciprocalTable* table) {
    // Verse shuffles are refused on a translated text, and whole-text controls are not made here;
    // false tells the caller nothing was done.
    if ((kind == ControlKind::kVerses && text.translate) || kind == ControlKind::kText)
        return false;
    // An empty text, like an empty range below, succeeds without any change.
    if (text.bytes.empty())
        return true;
    // last is clamped to the final byte; a first beyond it then leaves an empty range.
    last = std::min<std::uint32_t>(last, static_cast<std::uint32_t>(text.bytes.size() - 1));
    if (first > last)
        return true;
    ControlRandom random(seed, index);
    auto& bytes = text.bytes;
    if (kind == ControlKind::kLetters) {
        // Translated texts keep letters in 7 bits, others in 6; the swap exchanges only these
        // bits, so each position keeps its other bits.
        const std::uint8_t letterMask = text.translate ? 0x7F : 0x3F;
        // The count is formed in size_t, so a range of 2^32 bytes cannot wrap to 0.
        ShuffleIndices(
            std::size_t(last - first) + 1, random,
            [&](std::size_t a, std::size_t b) {
                std::uint8_t& x = bytes[first + a];
                std::uint8_t& y = bytes[first + b];
                const std::uint8_t lx = x & letterMask;
                x = static_cast<std::uint8_t>((x & ~letterMask) | (y & letterMask));
                y = static_cast<std::uint8_t>((y & ~letterMask) | lx);
            },
            table);
        return true;
    }
    const std::uint8_t startBit = kind == ControlKind::kWords ? kWordStartBit : kVerseStartBit;
    // A piece of a unit that began before the range, or one that runs on past its end, stays
    // where it is: moving it would tear a word or verse of the text outside apart.
    std::vector<std::uint32_t> starts;
    // Only unit starts inside the range are collected; bytes before the first start belong to a
    // unit begun earlier and are not moved.
    for (std::uint32_t p = first; p <= last; ++p)
        if (bytes[p] & startBit)
            starts.push_back(p);
    std::uint32_t end = last + 1;
    // When the byte after the range is not a start, the last unit runs past the range and is
    // dropped; starts 10, 15 and 20 with last 24 and no start at 25 shuffle only the bytes from 10
    // to 19.
    if (!starts.empty() && end < bytes.size() && !(bytes[end] & startBit)) {
        end = starts.back();
        starts.pop_back();
    }
    // With fewer than two units there is nothing to reorder.
    if (starts.size() >= 2)
        ShuffleUnits(bytes, starts, end, random, table);
    return true;
}

void ShuffleCodedLetters(std::uint8_t* letters, std::size_t count, std::uint64_t seed,
                         std::uint64_t index, const ReciprocalTable* table) {
    ControlRandom random(seed, index);
    // Swaps whole bytes of the coded array, drawing on the same seed-and-index stream that
    // MakeControl uses.
    ShuffleIndices(
        count, random,
        [letters](std::size_t a, std::size_t b) { std::swap(letters[a], letters[b]); }, table);
}

void CodeLetters(const StoredText& text, const std::uint8_t* table, std::uint32_t first,
                 std::uint32_t last, std::vector<std::uint8_t>& out) {
    if (text.bytes.empty())
        return;
    last = std::min<std::uint32_t>(last, static_cast<std::uint32_t>(text.bytes.size() - 1));
    // p is 64-bit, so the loop ends even when last is 0xFFFFFFFF, where a 32-bit counter would
    // wrap.
    for (std::uint64_t p = first; p <= last; ++p) {
        const std::uint8_t b = text.bytes[p];
        // out is written by position, so it must already reach index last. A translated text maps
        // its low 7 bits through table; any other sets the top two bits of the stored byte.
        out[p] = text.translate ? table[b & 0x7F] : static_cast<std::uint8_t>(b | 0xC0);
    }
}

} // namespace tavlon
