/*
 * Detects how a source file is encoded and turns Unicode sources into the bytes of the language's
 * code page. DetectSourceEncoding decides by byte-order marks first, then by whether the sample is
 * well-formed UTF-8 with some non-ASCII character. SourceDecoder builds a sorted table once, from
 * each character back to its code-page byte. Decode then takes the source block by block;
 * pending_, highSurrogate_ and bomChecked_ carry state between calls, so a character or mark split
 * across blocks is finished by the next call. Finish must come last to account for what is left,
 * and Lacking, LackingExamples and LooksLike report the tallies Put kept.
 */
#include "import/source_encoding.h"

#include "base/utf8.h"
#include "import/base_letters.h"
#include "import/code_page.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tavlon {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kReplacementChar = 0xFFFD;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The length of a UTF-8 sequence from its first byte; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    // Bytes 0x80-0xBF are continuation bytes. 0xC0 and 0xC1 can start only overlong forms, and
    // leads past 0xF4 would exceed U+10FFFF, so all of these return 0.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The well-formed UTF-8 sequence at text[at]: its length, with its character in c. 0 when the
// bytes there are the start of a sequence that text ends before; 1, with c = U+FFFD and bad set,
// for a byte that starts no well-formed sequence (overlong forms, surrogates and values past
// U+10FFFF included).
std::size_t NextUtf8(std::string_view text, std::size_t at, char32_t& c, bool& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = SequenceLength(lead);
    bad = false;
    if (length == 1) {
        c = lead;
        return 1;
    }
    const auto malformed = [&] {
        c = kReplacementChar;
        bad = true;
        return std::size_t{1};
    };
    if (length == 0)
        return malformed();
    // 0x7F >> length keeps the payload bits of the lead: 0x1F for 2, 0x0F for 3, 0x07 for 4. A
    // lead of 0xCE gives 0x0E.
    c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut by the end of text returns 0 without judging the bytes that are missing.
        if (at + i >= text.size())
            return 0;
        const unsigned char next = byte(i);
        if ((next & 0xC0) != 0x80)
            return malformed();
        // These second-byte ranges reject overlong forms (E0 80-9F, F0 80-8F), surrogates (ED
        // A0-BF) and values past U+10FFFF (F4 90 and up).
        if (i == 1 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next >= 0xA0) ||
                       (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90)))
            return malformed();
        // For example, CE B1 gives (0x0E << 6) | 0x31 = U+03B1.
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

// The one character a byte of the code page stands for; 0 for a byte the code page leaves
// unassigned or one that stands for a sequence, which no character comes back to.
char32_t CharacterOfByte(std::uint8_t b, std::uint8_t charSet) {
    const char byte = static_cast<char>(b);
    const std::string utf8 = CodePageToUtf8(std::string_view(&byte, 1), charSet);
    std::size_t pos = 0;
    const char32_t c = NextCodePoint(utf8, pos);
    // Requiring that the one code point use up the whole result makes a byte that converts to
    // several characters give 0.
    return c != kReplacementChar && pos == utf8.size() ? c : 0;
}

// The script of a letter; kCount for anything else.
Script ScriptOf(char32_t c) {
    // × (U+D7) and ÷ (U+F7) sit inside the Latin-1 letter range but are not letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return Script::kLatin;
    if ((c >= 0x386 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFC))
        return Script::kGreek;
    if (c >= 0x400 && c <= 0x4FF)
        return Script::kCyrillic;
    if ((c >= 0x5D0 && c <= 0x5EA) || (c >= 0xFB1D && c <= 0xFB4F))
        return Script::kHebrew;
    if (c >= 0x620 && c <= 0x64A)
        return Script::kArabic;
    return Script::kCount;
}

} // namespace

SourceEncoding DetectSourceEncoding(std::string_view head, bool wholeFile) {
    // The UTF-8 mark is checked first; then FF FE gives little-endian and FE FF big-endian.
    if (StartsWith(head, "\xEF\xBB\xBF"))
        return SourceEncoding::kUtf8Bom;
    if (StartsWith(head, "\xFF\xFE"))
        return SourceEncoding::kUtf16Le;
    if (StartsWith(head, "\xFE\xFF"))
        return SourceEncoding::kUtf16Be;
    bool beyondAscii = false;
    for (std::size_t at = 0; at < head.size();) {
        char32_t c;
        bool bad;
        const std::size_t length = NextUtf8(head, at, c, bad);
        if (bad)
            return SourceEncoding::kCodePage;
        // A sample ending mid-sequence after some non-ASCII counts as UTF-8 unless it is the whole
        // file. For example, a 1 MiB sample of a larger Greek UTF-8 file cut inside a character is
        // still UTF-8.
        if (length == 0)
            return wholeFile || !beyondAscii ? SourceEncoding::kCodePage : SourceEncoding::kUtf8;
        beyondAscii = beyondAscii || length > 1;
        at += length;
    }
    // Pure ASCII reads the same either way, so it stays with the code page.
    return beyondAscii ? SourceEncoding::kUtf8 : SourceEncoding::kCodePage;
}

SourceEncoding DetectSourceFileEncoding(const std::filesystem::path& source) {
    // The deleter closes the file on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(source.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return SourceEncoding::kCodePage;
    std::string head(kEncodingSampleBytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    // One more fgetc tells whether the sample held the whole file. A file of exactly
    // kEncodingSampleBytes gets EOF here and counts as whole.
    const bool whole = std::fgetc(file.get()) == EOF;
    return DetectSourceEncoding(head, whole);
}

std::string CodePageName(std::uint8_t charSet) {
    const std::string name = CodePageOfCharSet(charSet);
    // "CP1255" becomes "Windows-1255"; other names pass unchanged.
    if (StartsWith(name, "CP"))
        return "Windows-" + name.substr(2);
    return name;
}

std::string EncodingName(SourceEncoding encoding, std::uint8_t charSet) {
    switch (encoding) {
    case SourceEncoding::kUtf8:
        return "UTF-8";
    case SourceEncoding::kUtf8Bom:
        return "UTF-8 with a byte-order mark";
    case SourceEncoding::kUtf16Le:
        return "UTF-16LE";
    case SourceEncoding::kUtf16Be:
        return "UTF-16BE";
    case SourceEncoding::kCodePage:
        break;
    }
    return CodePageName(charSet);
}

SourceDecoder::SourceDecoder(SourceEncoding encoding, std::uint8_t charSet)
    : encoding_(encoding), charSet_(charSet) {
    if (!Unicode())
        return;
    // Only 0x80-0xFF need the table, because ByteOf returns characters below 0x80 as their own
    // byte. Sorting the pairs orders them by character, then by byte.
    for (int b = 0x80; b < 0x100; ++b) {
        if (const char32_t c = CharacterOfByte(static_cast<std::uint8_t>(b), charSet))
            bytes_.emplace_back(c, static_cast<std::uint8_t>(b));
    }
    std::sort(bytes_.begin(), bytes_.end());
}

int SourceDecoder::ByteOf(char32_t c) const {
    if (c < 0x80)
        return static_cast<int>(c);
    const auto find = [this](char32_t x) {
        const auto it =
            std::lower_bound(bytes_.begin(), bytes_.end(), std::make_pair(x, 0),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        return it != bytes_.end() && it->first == x ? static_cast<int>(it->second) : kLacking;
    };
    if (const int byte = find(c); byte != kLacking)
        return byte;
    // The code page's own byte is tried before dropping, so a mark the code page has is kept as
    // its byte and left to CodePageMarkBytes.
    if (c == kByteOrderMark || IsDroppedMark(c))
        return kDropped;
    // The base letter goes through the same lookup, so it too may be found, dropped or lacking.
    if (const char32_t base = BaseLetterOf(c))
        return ByteOf(base);
    return kLacking;
}

void SourceDecoder::Put(char32_t c, std::string& out) {
    // Scripts are counted for every character that reaches Put, found or not. ASCII bytes of UTF-8
    // skip Put, so plain Latin letters are counted in UTF-16 but not in UTF-8.
    const Script script = ScriptOf(c);
    if (script != Script::kCount)
        ++scripts_[static_cast<int>(script)];
    const int byte = ByteOf(c);
    if (byte >= 0) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    if (byte == kDropped)
        return;
    ++lacking_;
    // The examples are kept distinct, and no more than kLackingExamples are kept.
    if (examples_.size() < kLackingExamples && examples_.find(c) == std::u32string::npos)
        examples_.push_back(c);
    // A lacking character keeps one output byte, a space, in its place.
    out.push_back(' ');
}

void SourceDecoder::Decode(std::string_view block, std::string& out) {
    if (!Unicode()) {
        out.append(block);
        return;
    }
    std::string joined;
    // block now points into joined, which lives until the end of the call, with the carried bytes
    // in front.
    if (!pending_.empty()) {
        joined = pending_;
        joined.append(block);
        pending_.clear();
        block = joined;
    }
    // The byte-order mark is the encoding's, not the text's.
    if (!bomChecked_) {
        // The mark is 3 bytes for UTF-8 with a mark, 2 for either UTF-16, and 0 for plain UTF-8.
        const std::size_t markLength = encoding_ == SourceEncoding::kUtf8Bom ? 3
                                       : encoding_ == SourceEncoding::kUtf8  ? 0
                                                                             : 2;
        // A first block shorter than the mark waits in pending_ for the next one.
        if (block.size() < markLength) {
            pending_.assign(block);
            return;
        }
        bomChecked_ = true;
        block.remove_prefix(markLength);
    }
    out.reserve(out.size() + block.size());
    if (encoding_ == SourceEncoding::kUtf16Le || encoding_ == SourceEncoding::kUtf16Be) {
        const bool little = encoding_ == SourceEncoding::kUtf16Le;
        std::size_t at = 0;
        // Only whole 2-byte units are read; an odd trailing byte is kept in pending_ below.
        for (; at + 2 <= block.size(); at += 2) {
            const auto lo = static_cast<unsigned char>(block[at + (little ? 0 : 1)]);
            const auto hi = static_cast<unsigned char>(block[at + (little ? 1 : 0)]);
            // Little-endian bytes B1 03 give the unit 0x03B1.
            const char32_t unit = static_cast<char32_t>(hi << 8 | lo);
            if (highSurrogate_ != 0) {
                const char32_t high = highSurrogate_;
                highSurrogate_ = 0;
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // U+1F600.
                    Put(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
                    continue;
                }
                // A high surrogate without a low one becomes U+FFFD, and the current unit is then
                // handled on its own.
                Put(kReplacementChar, out);
            }
            if (unit >= 0xD800 && unit <= 0xDBFF)
                highSurrogate_ = unit;
            else if (unit >= 0xDC00 && unit <= 0xDFFF)
                Put(kReplacementChar, out);
            else
                Put(unit, out);
        }
        pending_.assign(block.substr(at));
        return;
    }
    // UTF-8: a sequence cut by the end of the block waits for the next one.
    std::size_t at = 0;
    while (at < block.size()) {
        const auto byte = static_cast<unsigned char>(block[at]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++at;
            continue;
        }
        char32_t c;
        bool bad;
        const std::size_t length = NextUtf8(block, at, c, bad);
        // 0 comes only from a sequence cut by the block's end; the rest waits in pending_.
        if (length == 0)
            break;
        Put(c, out);
        at += length;
    }
    pending_.assign(block.substr(at));
}

void SourceDecoder::Finish(std::string& out) {
    if (!Unicode())
        return;
    // Bytes left cut, or a lone high surrogate, are put as a single U+FFFD.
    if (!pending_.empty() || highSurrogate_ != 0)
        Put(kReplacementChar, out);
    pending_.clear();
    highSurrogate_ = 0;
}

std::string SourceDecoder::LooksLike() const {
    if (!Unicode())
        return {};
    // max_element returns the first of equal counts, so a tie goes to the script that comes
    // earlier in Script.
    const auto most = std::max_element(scripts_.begin(), scripts_.end());
    if (*most == 0)
        return {};
    // The order of these names must match the order of Script.
    static constexpr const char* kNames[] = {"Latin", "Greek", "Cyrillic", "Hebrew", "Arabic"};
    return EncodingName(encoding_, charSet_) + " " + kNames[most - scripts_.begin()];
}

std::array<bool, 256> CodePageMarkBytes(std::uint8_t charSet) {
    std::array<bool, 256> marks{};
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t c = CharacterOfByte(static_cast<std::uint8_t>(b), charSet);
        // Only 0x80-0xFF are examined, so an ASCII byte is never marked.
        marks[b] = c != 0 && IsDroppedMark(c);
    }
    return marks;
}

std::string ListCharacters(const std::u32string& chars) {
    std::string list;
    for (const char32_t c : chars) {
        if (!list.empty())
            list += ", ";
        AppendUtf8(list, c);
    }
    return list;
}

} // namespace tavlon
