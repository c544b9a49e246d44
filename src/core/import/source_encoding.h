#pragma once
// How a source file is written: in its language's code page (the bytes the import has always
// read), or in UTF-8 or UTF-16, which are turned into that code page's bytes character by
// character before the language's letter map sees them, so that a Unicode text imports exactly
// as its code-page form would.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

enum class SourceEncoding { kCodePage, kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be };

// How much of a file DetectSourceEncoding is given to decide.
inline constexpr std::size_t kEncodingSampleBytes = 1 << 20;

// The encoding of a file that starts with head: a byte-order mark decides; else UTF-8 when head
// holds at least one character beyond ASCII and is well-formed UTF-8 throughout (a sequence cut
// by the end of head counts as well-formed unless head is the whole file); else the code page.
SourceEncoding DetectSourceEncoding(std::string_view head, bool wholeFile);
// The same for the first kEncodingSampleBytes of a file; the code page when it cannot be read.
SourceEncoding DetectSourceFileEncoding(const std::filesystem::path& source);

// "UTF-8", "UTF-8 with a byte-order mark", "UTF-16LE", "UTF-16BE", or the code page of the
// character set ("Windows-1255").
std::string EncodingName(SourceEncoding encoding, std::uint8_t charSet);
// "Windows-1255" for CP1255 and the like.
std::string CodePageName(std::uint8_t charSet);

// The scripts whose letters the decoder counts, to say what a text without a letter of its
// language looks like.
enum class Script : int { kLatin, kGreek, kCyrillic, kHebrew, kArabic, kCount };

// Turns a source, block by block, into the bytes of the language's code page. A character the
// code page has is its byte; one it lacks is its base letter when it is a letter with marks
// written on it (base_letters.h), nothing when it is such a mark or a byte-order mark, and
// otherwise a space, counted as lacking. Bytes that are not well-formed count as lacking too.
// The code page itself passes through unchanged.
class SourceDecoder {
public:
    SourceDecoder(SourceEncoding encoding, std::uint8_t charSet);

    SourceEncoding Encoding() const { return encoding_; }
    bool Unicode() const { return encoding_ != SourceEncoding::kCodePage; }

    // Appends the code-page bytes of the next block of the source; a character cut by the end
    // of the block is finished by the next.
    void Decode(std::string_view block, std::string& out);
    // Ends the source: a character left cut counts as lacking.
    void Finish(std::string& out);

    // What one character becomes: its byte, or kDropped, or kLacking.
    static constexpr int kDropped = -1;
    static constexpr int kLacking = -2;
    int ByteOf(char32_t c) const;

    // The characters the code page lacks, counted each time they occur, and up to
    // kLackingExamples of them, in order of first occurrence.
    static constexpr std::size_t kLackingExamples = 8;
    std::uint64_t Lacking() const { return lacking_; }
    const std::u32string& LackingExamples() const { return examples_; }

    // "UTF-8 Greek": the encoding and the script most of the letters read were in; empty for
    // the code page or a text without letters of a known script.
    std::string LooksLike() const;

private:
    void Put(char32_t c, std::string& out);

    SourceEncoding encoding_;
    std::uint8_t charSet_;
    std::vector<std::pair<char32_t, std::uint8_t>> bytes_; // sorted: the code page backwards
    std::string pending_;                                  // a character cut by a block's end
    char32_t highSurrogate_ = 0;
    bool bomChecked_ = false;
    std::uint64_t lacking_ = 0;
    std::u32string examples_;
    std::array<std::uint64_t, static_cast<int>(Script::kCount)> scripts_{};
};

// The bytes of the code page that are marks written on the letter before them (the Hebrew
// points of Windows-1255): the import neither takes them as letters nor lets them split a word.
std::array<bool, 256> CodePageMarkBytes(std::uint8_t charSet);

// "ἀ, “, ‘" : the characters, UTF-8, separated by commas.
std::string ListCharacters(const std::u32string& chars);

} // namespace tavlon
