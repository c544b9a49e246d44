#pragma once
// Between typed text and the letter streams: search terms encoded as stream bytes, and
// stretches of a stream turned back into text for drawing.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

class LetterFile;

// Appends the Bible.dat bytes of a typed English word or phrase: letters only, the first
// letter of each word with the word-start bit; anything else separates words and is dropped.
void EncodeEnglishWord(std::string_view typed, std::string& out);

// Appends the Tanach.dat bytes (without verse-start bits) of a Windows-1255 word or phrase
// whose finals are already folded: letter & 0x3F, the first letter of each word with the
// word-start bit; bytes below 0xE0 separate words and are dropped.
void EncodeHebrewWord(std::string_view hebrew, std::string& out);

// The Hebrew letters at offsets [first, end) of Tanach.dat as a
// Windows-1255 string in drawing order: final forms where a letter ends its word, one space
// at each word boundary inside the range.
std::string HebrewDrawingText(LetterFile& file, std::uint32_t first, std::uint32_t end);

// The English text at offsets [first, end) of Bible.dat: one space before each word.
std::string EnglishText(LetterFile& file, std::uint32_t first, std::uint32_t end);

} // namespace tavlon
