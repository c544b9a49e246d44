#include "significance/control_text.h"

#include "corpus/hebrew_letters.h"

#include <algorithm>
#include <limits>

namespace tavlon {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Moves the units [starts[u], starts[u + 1]) of bytes into a shuffled order.
void ShuffleUnits(std::vector<std::uint8_t>& bytes, const std::vector<std::uint32_t>& starts,
                  std::uint32_t end, ControlRandom& random) {
    const std::size_t units = starts.size();
    std::vector<std::uint32_t> order(units);
    for (std::size_t u = 0; u < units; ++u)
        order[u] = static_cast<std::uint32_t>(u);
    ShuffleIndices(units, random,
                   [&](std::size_t a, std::size_t b) { std::swap(order[a], order[b]); });
    std::vector<std::uint8_t> out;
    out.reserve(end - starts.front());
    for (const std::uint32_t u : order) {
        const std::uint32_t from = starts[u];
        const std::uint32_t to = u + 1 < units ? starts[u + 1] : end;
        out.insert(out.end(), bytes.begin() + from, bytes.begin() + to);
    }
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

std::uint64_t ControlRandom::Next() {
    const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = RotateLeft(s_[3], 45);
    return result;
}

std::uint64_t ControlRandom::Below(std::uint64_t n) {
    if (n <= 1)
        return 0;
    // Draws from the last, incomplete run of n values would favour small results: 2^64 mod n
    // of them are drawn again.
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t extra = (max % n + 1) % n;
    for (;;) {
        const std::uint64_t x = Next();
        if (extra == 0 || x <= max - extra)
            return x % n;
    }
}

std::uint64_t ControlWindowStart(std::uint64_t sourceLetters, std::uint64_t rangeLetters,
                                 std::uint64_t seed, std::uint64_t index) {
    if (sourceLetters <= rangeLetters)
        return 0;
    ControlRandom random(seed, index);
    return random.Below(sourceLetters - rangeLetters + 1);
}

bool MakeControl(StoredText& text, std::uint32_t first, std::uint32_t last, ControlKind kind,
                 std::uint64_t seed, std::uint64_t index) {
    if ((kind == ControlKind::kVerses && text.translate) || kind == ControlKind::kText)
        return false;
    if (text.bytes.empty())
        return true;
    last = std::min<std::uint32_t>(last, static_cast<std::uint32_t>(text.bytes.size() - 1));
    if (first > last)
        return true;
    ControlRandom random(seed, index);
    auto& bytes = text.bytes;
    if (kind == ControlKind::kLetters) {
        const std::uint8_t letterMask = text.translate ? 0x7F : 0x3F;
        ShuffleIndices(std::size_t(last - first) + 1, random, [&](std::size_t a, std::size_t b) {
            std::uint8_t& x = bytes[first + a];
            std::uint8_t& y = bytes[first + b];
            const std::uint8_t lx = x & letterMask;
            x = static_cast<std::uint8_t>((x & ~letterMask) | (y & letterMask));
            y = static_cast<std::uint8_t>((y & ~letterMask) | lx);
        });
        return true;
    }
    const std::uint8_t startBit = kind == ControlKind::kWords ? kWordStartBit : kVerseStartBit;
    // A piece of a unit that began before the range, or one that runs on past its end, stays
    // where it is: moving it would tear a word or verse of the text outside apart.
    std::vector<std::uint32_t> starts;
    for (std::uint32_t p = first; p <= last; ++p)
        if (bytes[p] & startBit)
            starts.push_back(p);
    std::uint32_t end = last + 1;
    if (!starts.empty() && end < bytes.size() && !(bytes[end] & startBit)) {
        end = starts.back();
        starts.pop_back();
    }
    if (starts.size() >= 2)
        ShuffleUnits(bytes, starts, end, random);
    return true;
}

void CodeLetters(const StoredText& text, const std::uint8_t* table, std::uint32_t first,
                 std::uint32_t last, std::vector<std::uint8_t>& out) {
    if (text.bytes.empty())
        return;
    last = std::min<std::uint32_t>(last, static_cast<std::uint32_t>(text.bytes.size() - 1));
    for (std::uint64_t p = first; p <= last; ++p) {
        const std::uint8_t b = text.bytes[p];
        out[p] = text.translate ? table[b & 0x7F] : static_cast<std::uint8_t>(b | 0xC0);
    }
}

} // namespace tavlon
