/*
 * Formats the cells of the language grid and applies the end of an in-place edit to a definition.
 * EndGridEdit works on a copy of the definition held in the outcome. It first enforces the
 * 128-letter limit, counting the edited cell by its new text, and then applies the rule of the
 * edited column. The caller shows the returned message and cell texts and keeps the returned
 * definition.
 */
#include "import/language_grid.h"

#include <cctype>

namespace tavlon {

namespace {

// The number an edit box reads from text as atoi does: optional blanks and sign, then the
// leading digits; no digits read as 0. Saturates instead of overflowing.
long LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > 100000000 ? value : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

} // namespace

std::string CodeCellText(int byteValue, bool present) {
    return std::to_string(byteValue) + (present ? "*" : "");
}

std::string MapsToCellText(std::uint8_t character) {
    return character == 0 ? std::string() : std::string(1, static_cast<char>(character));
}

std::string KeyboardCellText(std::uint8_t key) {
    return key == 0 ? std::string() : std::string(1, static_cast<char>(key));
}

GridEditOutcome EndGridEdit(const LanguageDefinition& language, int byteValue, int column,
                            std::string_view text) {
    // The outcome starts as the unchanged definition with no message and no cell texts. An
    // out-of-range byte returns it as it is.
    GridEditOutcome out{language, {}, false, std::nullopt, std::nullopt};
    if (byteValue < kFirstGridByte || byteValue > kLastGridByte)
        return out;
    const auto c = static_cast<std::size_t>(byteValue);
    auto& charMap = out.language.charMap;
    auto& keyOfChar = out.language.keyOfChar;

    // The edited "Maps To" cell counts by its new text; the others show charMap.
    const bool editedMapsTo = column == kMapsToColumn;
    if (editedMapsTo && text.empty())
        charMap[c] = 0;
    int mapped = 0;
    for (std::size_t v = 0; v < charMap.size(); ++v)
        mapped += (v == c && editedMapsTo) ? !text.empty() : charMap[v] != 0;
    if (mapped > kMaxMappedChars) {
        out.message = kMaxMappedMessage;
        out.mapsToText = "";
        charMap[c] = 0;
        out.focusGrid = true;
        return out;
    }

    // Edits in the Code or Character column change nothing beyond the limit check.
    if (column != kMapsToColumn && column != kKeyboardColumn)
        return out;
    // Empty text in either column clears both the character and the key of the row.
    if (text.empty()) {
        charMap[c] = 0;
        keyOfChar[c] = kNoKey;
        out.mapsToText = "";
        out.keyboardText = "";
        return out;
    }
    auto refuse = [&](const char* message) {
        out.message = message;
        out.focusGrid = true;
        keyOfChar[c] = kNoKey;
        if (editedMapsTo) {
            charMap[c] = 0;
            out.mapsToText = "";
            out.keyboardText = "";
        } else {
            out.keyboardText = "";
        }
        return out;
    };

    if (editedMapsTo) {
        // A single character is taken as it is, even a digit: "7" maps to '7', while "55" is read
        // as code 55, which is also '7'.
        if (text.size() == 1) {
            charMap[c] = static_cast<std::uint8_t>(text[0]);
            return out;
        }
        const long code = LeadingNumber(text);
        // "32", "300" and "abc" (which reads as 0) are all refused.
        if (code < 33 || code > 255)
            return refuse(kSingleCharacterMessage);
        charMap[c] = static_cast<std::uint8_t>(code);
        out.mapsToText = MapsToCellText(charMap[c]);
        return out;
    }
    // A key must be exactly one byte of text.
    if (text.size() != 1)
        return refuse(kOneKeyMessage);
    keyOfChar[c] = static_cast<std::uint8_t>(text[0]);
    return out;
}

} // namespace tavlon
