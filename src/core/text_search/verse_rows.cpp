/*
 * Turns concordance results into verse rows and the views built from them. VerseRows::Add folds a
 * result into its language's latest row when both lie in the same verse, and otherwise appends a
 * new row, so each language's results must arrive in text order. SearchVerseRows runs both sweeps
 * on the calling thread into such rows. CountByBook and VerseCountText total the rows.
 * VerseContext rebuilds a verse's readable text along with the spans its terms cover.
 */
#include "text_search/verse_rows.h"

#include "base/count_text.h"
#include "corpus/book_tables.h"
#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "corpus/text_index.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tavlon {

VerseRows::Added VerseRows::Add(TextLanguage language, std::uint32_t letterNumber) {
    // l selects last_ and index_: 0 for English, 1 for Hebrew.
    const std::size_t l = language == kHebrewText ? 1 : 0;
    VerseIndex& index = *index_[l];
    // Only the latest row of the same language is compared, so hits join only when no other verse
    // of that language came between them.
    if (last_[l] != kNone) {
        ConcordanceRow& last = rows_[last_[l]];
        // Letters past the last verse have no record: each stays a row of its own.
        if (!last.location.empty() && letterNumber > 0 &&
            index.FindRecord(letterNumber) == last.verse) {
            // An existing row grew, so its index is returned with false.
            ++last.hits;
            return {last_[l], false};
        }
    }
    rows_.push_back(FormatConcordanceRow(index, language, letterNumber));
    last_[l] = rows_.size() - 1;
    return {last_[l], true};
}

void VerseRows::Clear() {
    rows_.clear();
    // Both languages forget their latest row, so the next result of each starts a new row.
    last_ = {kNone, kNone};
}

namespace {

// Puts every result into VerseRows; the final reports need no action, because the sweeps here run
// on the calling thread.
class RowGatherer : public ConcordanceClient {
public:
    explicit RowGatherer(VerseRows& rows) : rows_(rows) {}
    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        rows_.Add(language, letterNumber);
    }
    void OnTextSearchFinished(TextLanguage) override {}
    void OnTextSearchCancelled(TextLanguage) override {}

private:
    VerseRows& rows_;
};

} // namespace

std::vector<ConcordanceRow> SearchVerseRows(const ConcordanceQuery& query, VerseIndex& english,
                                            VerseIndex& hebrew) {
    VerseRows rows(english, hebrew);
    RowGatherer gatherer(rows);
    // Nothing sets this flag, so each sweep runs to its end.
    std::atomic<int> cancel{0};
    std::atomic<std::uint32_t> progress{0};
    // English is swept first, so its rows come before the Hebrew ones.
    for (TextLanguage language : {kEnglishText, kHebrewText}) {
        const LanguageSearch search = LanguageSearchOf(query, language);
        if (!search.terms.empty())
            SweepLanguage(search, gatherer, cancel, progress);
    }
    return rows.Rows();
}

std::vector<BookCount> CountByBook(std::span<const ConcordanceRow> rows) {
    // The ordered map keeps one entry per book, in ascending book number.
    std::map<int, BookCount> books;
    for (const ConcordanceRow& row : rows) {
        if (row.book < 1 || row.book > kBookCount)
            continue;
        BookCount& count = books[row.book];
        count.book = row.book;
        // Each row is one verse: rows with 1 and 3 hits in one book give 2 verses and 4 hits.
        ++count.verses;
        count.hits += row.hits;
    }
    std::vector<BookCount> out;
    out.reserve(books.size());
    for (const auto& [book, count] : books)
        out.push_back(count);
    return out;
}

std::string VerseCountText(std::span<const ConcordanceRow> rows) {
    if (rows.empty())
        return "No verses found.";
    std::uint64_t hits = 0;
    for (const ConcordanceRow& row : rows)
        hits += row.hits;
    return CountOf(rows.size(), "verse") + ", " + CountOf(hits, "hit");
}

std::string BookNameOf(int book) {
    if (book < 1 || book > kBookCount)
        return {};
    const char* name = EnglishBookNames[book - 1];
    // The name may fill its field with no terminating zero, so strnlen limits the length to the
    // field's width.
    return std::string(name, strnlen(name, sizeof EnglishBookNames[0]));
}

VerseInContext VerseContext(LetterFile& file, TextLanguage language, std::uint32_t first,
                            std::uint32_t end, std::span<const SearchTerm> terms) {
    VerseInContext out;
    // An empty or reversed range, after clamping to the file, gives empty text and no hits.
    end = std::min(end, file.Length());
    if (first >= end)
        return out;

    // The verse's text, and where each of its letters stands in it.
    std::vector<std::size_t> at(end - first);
    for (std::uint32_t offset = first; offset < end; ++offset) {
        const std::uint8_t b = file.ByteAt(offset);
        // A blank goes before each word start except the first letter, so the text never begins
        // with a blank.
        if (offset > first && (b & kWordStartBit))
            out.text.push_back(' ');
        at[offset - first] = out.text.size();
        if (language == kHebrewText) {
            std::uint8_t letter = file.LetterAt(offset);
            // A Hebrew letter that ends its word, or ends the file, is shown in its final form.
            const bool endsWord =
                offset + 1 >= file.Length() || (file.ByteAt(offset + 1) & kWordStartBit);
            if (endsWord)
                letter = FinalFormOf(letter);
            out.text.push_back(static_cast<char>(letter));
        } else {
            out.text.push_back(static_cast<char>(b & 0x7F));
        }
    }

    // The verse's bytes and enough after it for a term that begins in it, plus the byte that
    // tells whether a whole word ends there.
    std::size_t longest = 0;
    for (const SearchTerm& term : terms)
        longest = std::max(longest, term.Length());
    // For a verse at 100..150 with a longest term of 6, bytes are read up to 157, so a match
    // starting at 149 and its whole-word byte can still be checked.
    const std::uint64_t readEnd = std::min<std::uint64_t>(file.Length(), end + longest + 1ull);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(readEnd - first));
    for (std::uint64_t offset = first; offset < readEnd; ++offset)
        bytes.push_back(file.ByteAt(static_cast<std::uint32_t>(offset)));

    const std::uint32_t verseLength = end - first;
    for (const SearchTerm& term : terms) {
        // Matches that start past the verse end the loop; a match that runs past the verse is cut
        // at the verse's last letter.
        for (std::optional<std::uint32_t> s = QuickSearch(term, bytes, 0); s && *s < verseLength;
             s = QuickSearch(term, bytes, *s + 1)) {
            const std::uint32_t last =
                std::min<std::uint32_t>(*s + static_cast<std::uint32_t>(term.Length()),
                                        verseLength) -
                1;
            // Spans index out.text with an exclusive end, so the blanks between words inside a
            // match are covered too.
            out.hits.push_back({at[*s], at[last] + 1});
        }
    }
    std::sort(out.hits.begin(), out.hits.end(), [](const TextSpan& a, const TextSpan& b) {
        return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
    });
    std::vector<TextSpan> joined;
    for (const TextSpan& span : out.hits) {
        // Only overlapping spans merge: [2,5) and [4,8) become [2,8), while [2,5) and [5,8) stay
        // separate.
        if (!joined.empty() && span.begin < joined.back().end)
            joined.back().end = std::max(joined.back().end, span.end);
        else
            joined.push_back(span);
    }
    out.hits = std::move(joined);
    return out;
}

VerseInContext VerseContextOf(const ConcordanceRow& row, VerseIndex& index, LetterFile& file,
                              std::span<const SearchTerm> terms) {
    // A row without a location, or a verse whose start or end is unknown, gives empty text and no
    // hits.
    if (row.location.empty())
        return {};
    const std::int32_t first = index.VerseStartOffset(row.verse);
    const std::uint32_t end = index.EndOffsetAt(row.verse);
    if (first < 0 || end == TextIndex::kNoRecord)
        return {};
    return VerseContext(file, row.language, static_cast<std::uint32_t>(first), end, terms);
}

} // namespace tavlon
