#pragma once
// The rules of the language page's character grid: what the cells show, and what the end of
// an in-place edit does to the definition. Row r of the grid (after the heading) stands for
// byte value r + 32; only byte values 33-255 are in the grid.

#include "import/language_definition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

enum GridColumn : int {
    kCodeColumn = 0,
    kCharacterColumn = 1,
    kMapsToColumn = 2,
    kKeyboardColumn = 3,
};
inline constexpr int kFirstGridByte = 33;
inline constexpr int kLastGridByte = 255;

inline constexpr const char* kMaxMappedMessage = "You can map a maximum of 128 characters.";
inline constexpr const char* kSingleCharacterMessage =
    "Please enter a single character\nor a character code ( 33 to 255 )";
inline constexpr const char* kOneKeyMessage = "Please enter one key from the keyboard";

// Cell texts are bytes of the language's code page, one byte to a character.
// "Code": the byte value in decimal, with "*" when it occurs in the chosen source file.
std::string CodeCellText(int byteValue, bool present);
// "Maps To": the character, or empty for 0. "Keyboard": the key, or empty for 0 (a key of
// 0x20, none, shows as a blank one-character cell).
std::string MapsToCellText(std::uint8_t character);
std::string KeyboardCellText(std::uint8_t key);

struct GridEditOutcome {
    LanguageDefinition language;             // the definition after the edit
    std::string message;                     // shown with an OK button when not empty
    bool focusGrid = false;                  // the grid takes the focus after the message
    std::optional<std::string> mapsToText;   // new text of the row's "Maps To" cell
    std::optional<std::string> keyboardText; // new text of the row's "Keyboard" cell
};

// The end of an in-place edit of the cell of byteValue in column, which now holds text.
// The other rows' "Maps To" cells are taken to show the definition's charMap. At most 128
// byte values may be mapped (counting all 256, so a loaded map that maps bytes below 33 cannot
// push the import past 128 codes). In "Maps To" one character is taken as it is and a number
// 33-255 as the character with that code; in "Keyboard" one character is the key. Emptying
// either cell removes both the character and the key of the row, and both cells are emptied.
GridEditOutcome EndGridEdit(const LanguageDefinition& language, int byteValue, int column,
                            std::string_view text);

} // namespace tavlon
