/*
 * Encodes typed words into letter-stream bytes and decodes stream ranges back into text. The
 * encoders append to the caller's string and set the word-start bit on the first letter after any
 * separator. The decoders read through a LetterFile and turn word-start bits back into spaces.
 */
#include "corpus/stream_text.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"

namespace tavlon {

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

// Example: "in the" appends 'i'|0x80, 'n', 't'|0x80, 'h', 'e'; letters keep their typed case.
void EncodeEnglishWord(std::string_view typed, std::string& out) {
    bool atBoundary = true;
    for (char c : typed) {
        if (!IsAsciiLetter(c)) {
            atBoundary = true;
            continue;
        }
        out.push_back(atBoundary ? static_cast<char>(c | kWordStartBit) : c);
        atBoundary = false;
    }
}

void EncodeHebrewWord(std::string_view hebrew, std::string& out) {
    bool atBoundary = true;
    for (char c : hebrew) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < kAleph) {
            atBoundary = true;
            continue;
        }
        // Keeps the low six bits, so aleph 0xE0 becomes 0x20; an unfolded final form would give a
        // code the stream never holds.
        std::uint8_t code = b & kStreamLetterMask;
        if (atBoundary)
            code |= kWordStartBit;
        out.push_back(static_cast<char>(code));
        atBoundary = false;
    }
}

std::string HebrewDrawingText(LetterFile& file, std::uint32_t first, std::uint32_t end) {
    std::string reading; // built in reading order, reversed once at the end
    for (std::uint32_t offset = first; offset < end && offset < file.Length(); ++offset) {
        if (offset > first && (file.ByteAt(offset) & kWordStartBit))
            reading.push_back(' ');
        // A word end is judged from the byte after the letter, even past end, so a range cut
        // inside a word keeps the regular form at its last letter.
        std::uint8_t letter = file.LetterAt(offset);
        // The letter ends its word when the next one starts a word, or the text ends.
        const bool endsWord =
            offset + 1 >= file.Length() || (file.ByteAt(offset + 1) & kWordStartBit);
        if (endsWord)
            letter = FinalFormOf(letter);
        reading.push_back(static_cast<char>(letter));
    }
    return ReverseString(reading);
}

std::string EnglishText(LetterFile& file, std::uint32_t first, std::uint32_t end) {
    std::string text;
    for (std::uint32_t offset = first; offset < end && offset < file.Length(); ++offset) {
        const std::uint8_t b = file.ByteAt(offset);
        if ((b & kWordStartBit) && !text.empty())
            text.push_back(' ');
        text.push_back(static_cast<char>(b & 0x7F));
    }
    return text;
}

} // namespace tavlon
