#pragma once
// A find of the gematria search as the result list and the report use it: the engine's
// position and text, and the unit of the search that found it, which decides how the find is
// located and how the book viewer shows it.

#include "gematria/unit_scan.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

class VerseIndex;

struct GematriaFind {
    // As the engine reports it: a word's first letter offset; a verse's first letter offset
    // + 1 (its letter number).
    std::uint32_t position = 0;
    std::string text; // reading (logical) order
    GematriaUnit unit = GematriaUnit::kWords;

    // Offset of the find's first letter.
    std::uint32_t FirstLetter() const {
        return unit == GematriaUnit::kVerses && position > 0 ? position - 1 : position;
    }
    // The letter number (offset + 1) that opens the book viewer at the find.
    std::uint32_t LetterNumber() const { return FirstLetter() + 1; }
    // A verse is marked in the book viewer; a word is highlighted.
    bool MarksVerse() const { return unit == GematriaUnit::kVerses; }
};

// A result list row as shown and reported.
// The result list's columns.
inline constexpr std::array<std::string_view, 2> kGematriaColumns = {"Location", "Word"};

struct GematriaRow {
    std::string location;
    std::string drawn; // the found text in drawing order, as the engine sent it
};

// The text the engine reports for the unit text[start, end) of a Tanach.dat stream, in drawing
// order (the last letter first). A letter that ends its word (the next byte starts a word, or
// the text ends) takes its final form. A verse has one blank before each word, so its text
// also has a blank at its logical start.
// Writes it into drawn, reusing its storage.
void GematriaFindText(std::span<const std::uint8_t> text, std::uint32_t start, std::uint32_t end,
                      GematriaUnit unit, std::string& drawn);

// The record a list keeps for a find the engine reported.
GematriaFind MakeGematriaFind(std::uint32_t position, const std::string& drawn, GematriaUnit unit);

// "%2d:%3d:%3d:%d" of the find's first letter, cut to book, chapter and verse for a verse.
// Empty when the index has no such place.
std::string GematriaFindLocation(VerseIndex& index, const GematriaFind& find);

GematriaRow MakeGematriaRow(VerseIndex& index, const GematriaFind& find);

// The order of a column header's sort: 0 by position, 1 by the reading-order text in byte order.
bool GematriaFindBefore(const GematriaFind& a, const GematriaFind& b, int column);
// Sorts by a column header: 0 by position, 1 by the reading-order text in byte order. Equal
// keys keep their order.
void SortGematriaFinds(std::vector<GematriaFind>& finds, int column);

} // namespace tavlon
