#pragma once
// One entry of the imported-text library: the title the user gave, the size, and everything a
// search needs to show and type the text's letters (the language's font, direction and three
// character tables). The entry names its three files by a base name in the folder "imports".

#include "base/log_font.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlon {

class ByteReader;
class ByteWriter;

struct ImportedText {
    using Table = std::array<std::uint8_t, 256>;

    std::string title;
    std::int32_t letterCount = 0; // letters taken from the source; shown as the size
    std::int32_t direction = 0;   // 1 = right to left, 0 = left to right
    std::string baseName;         // "imp" and hexadecimal digits: the name of the three files
    LogFont font;
    Table keyMap{};    // keyboard character -> the character typed; 0x20 = no character
    Table codeChars{}; // letter code 0-127 -> the character it stands for
    Table charMap{};   // source byte -> the character it is taken as; 0 = not a letter

    bool RightToLeft() const { return direction == 1; }

    bool operator==(const ImportedText&) const = default;
};

// True for "imp" followed by one to four hexadecimal digits: the only names the library gives
// its files. Anything else read from a file (separators, "..", an absolute path) must never
// reach the file system, so entries with other names are dropped.
bool IsValidBaseName(std::string_view name);

// One library record: title, letterCount, direction, baseName, font, keyMap, codeChars,
// charMap (16 + title + base name + 828 bytes).
void WriteImportedText(ByteWriter& out, const ImportedText& text);
// Reads one whole record; on failure nothing is consumed and text is unchanged.
bool ReadImportedText(ByteReader& in, ImportedText& text);

} // namespace tavlon
