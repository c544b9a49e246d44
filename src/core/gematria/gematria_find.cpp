/*
 * Turns what the gematria engine reports into result-list records and rows, and orders them.
 * GematriaFindText builds a unit's text in drawing order straight from the stream.
 * MakeGematriaFind stores it reversed into reading order, and MakeGematriaRow reverses it back, so
 * a row's text matches what the engine sent. Locations come from the verse index by the find's
 * first letter, and sorting works on the stored finds by column number.
 */
#include "gematria/gematria_find.h"

#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"

#include <algorithm>

namespace tavlon {

void GematriaFindText(std::span<const std::uint8_t> text, std::uint32_t start, std::uint32_t end,
                      GematriaUnit unit, std::string& drawn) {
    // A range past the text is cut to it, and an empty or inverted range gives an empty string.
    if (end > text.size())
        end = static_cast<std::uint32_t>(text.size());
    if (start >= end) {
        drawn.clear();
        return;
    }
    const bool verse = unit == GematriaUnit::kVerses;
    std::size_t length = end - start;
    // For verses, each byte with the word-start bit adds one more slot, which holds the blank
    // before that word.
    if (verse)
        for (std::uint32_t p = start; p < end; ++p)
            length += (text[p] & kWordStartBit) ? 1 : 0;
    // Filled from the back: the logical text's first character is the drawn text's last.
    drawn.assign(length, ' ');
    std::size_t at = length;
    for (std::uint32_t p = start; p < end; ++p) {
        const std::uint8_t b = text[p];
        if (verse && (b & kWordStartBit))
            --at; // the blank before a word
        // A word unit ends its word by definition; past the text counts as a word start.
        const bool endsWord =
            verse ? p + 1 >= text.size() || (text[p + 1] & kWordStartBit) : p + 1 == end;
        const std::uint8_t letter = StreamByteToHebrew(b);
        drawn[--at] = static_cast<char>(endsWord ? FinalFormOf(letter) : letter);
    }
}

GematriaFind MakeGematriaFind(std::uint32_t position, const std::string& drawn, GematriaUnit unit) {
    GematriaFind find;
    find.position = position;
    find.text = ReverseString(drawn);
    find.unit = unit;
    return find;
}

std::string GematriaFindLocation(VerseIndex& index, const GematriaFind& find) {
    std::string location;
    if (!index.FormatLocation(find.FirstLetter(), location))
        return {};
    return find.MarksVerse() ? CutLetterFromLocation(location) : location;
}

GematriaRow MakeGematriaRow(VerseIndex& index, const GematriaFind& find) {
    return {GematriaFindLocation(index, find), ReverseString(find.text)};
}

bool GematriaFindBefore(const GematriaFind& a, const GematriaFind& b, int column) {
    if (column == 0)
        return a.position < b.position;
    if (column == 1)
        // Byte order: Hebrew letters (0xE0-0xFA) sort after blanks and ASCII.
        return std::lexicographical_compare(
            a.text.begin(), a.text.end(), b.text.begin(), b.text.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    // Any other column orders nothing, so the stable sort leaves the list as it was.
    return false;
}

void SortGematriaFinds(std::vector<GematriaFind>& finds, int column) {
    std::stable_sort(finds.begin(), finds.end(),
                     [column](const GematriaFind& a, const GematriaFind& b) {
                         return GematriaFindBefore(a, b, column);
                     });
}

} // namespace tavlon
