#pragma once
// A search's results as a reader wants them: one row per verse with its number of hits, the
// verses counted per book, and the verse's own text with every term occurrence marked. The
// window and the command line list the same rows through these.

#include "text_search/concordance_row.h"
#include "text_search/concordance_search.h"
#include "text_search/term_search.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavlon {

class LetterFile;
class VerseIndex;

// Gathers results into rows. A language's results come in text order, so a result joins the
// language's last row when it falls in the same verse; the rows of the two languages keep the
// order in which their first results came.
class VerseRows {
public:
    VerseRows(VerseIndex& english, VerseIndex& hebrew) : index_{&english, &hebrew} {}

    struct Added {
        std::size_t row; // the row the result made or joined
        bool isNew;
    };
    Added Add(TextLanguage language, std::uint32_t letterNumber);

    const std::vector<ConcordanceRow>& Rows() const { return rows_; }
    void Clear();

private:
    std::array<VerseIndex*, 2> index_;
    std::vector<ConcordanceRow> rows_;
    std::array<std::size_t, 2> last_{kNone, kNone};
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

// A whole search on the calling thread, English first, then Hebrew: the rows a window lists
// when its two workers run one after the other.
std::vector<ConcordanceRow> SearchVerseRows(const ConcordanceQuery& query, VerseIndex& english,
                                            VerseIndex& hebrew);

struct BookCount {
    int book = 0;             // 1 to 39
    std::uint32_t verses = 0; // rows of this book, both languages
    std::uint32_t hits = 0;   // their hits
    bool operator==(const BookCount&) const = default;
};

// The books that hold rows, in book order.
std::vector<BookCount> CountByBook(std::span<const ConcordanceRow> rows);

// What a result list says of its rows: "12 verses, 15 hits", or "No verses found." for none.
std::string VerseCountText(std::span<const ConcordanceRow> rows);

// "Genesis"; empty for a number outside 1 to 39.
std::string BookNameOf(int book);

// A stretch of the shown text: characters [begin, end).
struct TextSpan {
    std::size_t begin = 0, end = 0;
    bool operator==(const TextSpan&) const = default;
};

// A verse as the result list shows it. English: the words with one space between them.
// Hebrew: Windows-1255 in reading order, final forms where a letter ends its word, one space
// between words. Either way one byte per character, so the spans index the text's characters.
struct VerseInContext {
    std::string text;
    std::vector<TextSpan> hits; // in text order, overlapping ones joined
};

// The verse [first, end) of a language's text with every occurrence of the terms that begins
// inside it marked (cut at the verse's end). Offsets past the file's end are read as nothing.
VerseInContext VerseContext(LetterFile& file, TextLanguage language, std::uint32_t first,
                            std::uint32_t end, std::span<const SearchTerm> terms);

// The same for row's verse, through the language's index.
VerseInContext VerseContextOf(const ConcordanceRow& row, VerseIndex& index, LetterFile& file,
                              std::span<const SearchTerm> terms);

} // namespace tavlon
