#pragma once
// One concordance row as the result list shows it: a verse, the text it was found in and how
// many results fell in it. The list, the report and the command line all make rows here.

#include "text_search/term_search.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

class VerseIndex;

inline constexpr std::array<std::string_view, 4> kConcordanceColumns = {"Location", "Text", "Hits",
                                                                        "Verse"};

// "English" or "Hebrew".
std::string_view LanguageName(TextLanguage language);

struct ConcordanceRow {
    std::string location;           // "%2d:%3d:%3d": book, chapter, verse
    std::uint32_t letterNumber = 0; // found offset + 1 (of the verse's first result)
    TextLanguage language = kEnglishText;
    std::uint32_t hits = 1;  // results in this verse
    std::uint32_t verse = 0; // the verse's record in the language's index
    int book = 0;            // 1 to 39; 0 when the index has no verse for the letter

    std::string_view Text() const { return LanguageName(language); }
    bool operator==(const ConcordanceRow&) const = default;
};

// The row of a result: its location printed by the language's verse index and cut before the
// letter, with one hit. The location is empty when the index has no verse for that letter.
ConcordanceRow FormatConcordanceRow(VerseIndex& index, TextLanguage language,
                                    std::uint32_t letterNumber);

// The order of a column header's sort (below), for a list that moves its own rows. Column 2
// ("Hits") orders by the number of hits.
bool ConcordanceRowBefore(const ConcordanceRow& a, const ConcordanceRow& b, int column);

// Ascending order by column 0 ("Location", byte by byte: the padded numbers make that book,
// chapter, verse order) or 1 ("Text": English rows first). Rows with equal keys keep their
// order.
void SortConcordanceRows(std::vector<ConcordanceRow>& rows, int column);

} // namespace tavlon
