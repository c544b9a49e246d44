/*
 * Builds the rows of a concordance and sorts them. FormatConcordanceRow asks the verse index for a
 * result's location, verse record and book. If the letter number is 0 or a lookup fails, those
 * fields keep their defaults. Sorting is a stable sort driven by ConcordanceRowBefore.
 */
#include "text_search/concordance_row.h"

#include "corpus/text_index.h"

#include <algorithm>

namespace tavlon {

std::string_view LanguageName(TextLanguage language) {
    return language == kHebrewText ? "Hebrew" : "English";
}

ConcordanceRow FormatConcordanceRow(VerseIndex& index, TextLanguage language,
                                    std::uint32_t letterNumber) {
    ConcordanceRow row;
    row.letterNumber = letterNumber;
    row.language = language;
    std::string location;
    // Skipping 0 keeps letterNumber - 1 from wrapping around in unsigned arithmetic.
    if (letterNumber > 0 && index.FormatLocation(letterNumber - 1, location)) {
        row.location = CutLetterFromLocation(location);
        row.verse = index.FindRecord(letterNumber);
        int chapter = 0, verse = 0;
        // Only the book is kept; chapter and verse are read and thrown away.
        if (!index.VerseAt(row.verse, row.book, chapter, verse))
            row.book = 0;
    }
    return row;
}

bool ConcordanceRowBefore(const ConcordanceRow& a, const ConcordanceRow& b, int column) {
    if (column == 0)
        return a.location < b.location;
    if (column == 2)
        return a.hits < b.hits;
    // Every column other than 0 and 2 orders by language.
    return a.language < b.language;
}

void SortConcordanceRows(std::vector<ConcordanceRow>& rows, int column) {
    std::stable_sort(rows.begin(), rows.end(),
                     [column](const ConcordanceRow& a, const ConcordanceRow& b) {
                         return ConcordanceRowBefore(a, b, column);
                     });
}

} // namespace tavlon
