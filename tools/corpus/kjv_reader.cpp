/*
 * Splits the mod2imp text into lines and starts a RawVerse at each "$$$" key line that names a
 * book in books. It appends each following non-key line to that verse's markup. Key lines with no
 * space, an unknown book, or chapter or verse 0 close the current verse without opening one, so
 * the lines under them are dropped. After the scan it requires at least one verse per book. Only
 * then does it clean each markup with CleanVerseMarkup and split title and body into words. out is
 * assigned only on success, so a failure leaves it as it was.
 */
#include "kjv_reader.h"

#include <optional>
#include <set>

#include "english_text.h"

namespace tavlon::corpus_tool {

namespace {

// Cleaning is deferred until every key has passed the duplicate and missing-book checks.
struct RawVerse {
    VerseRef ref;
    std::string markup;
};

} // namespace

bool ParseImp(std::string_view imp, std::span<const BookInfo> books, KjvText& out,
              std::string& error) {
    std::vector<RawVerse> raw;
    // Detects repeated keys through VerseRef's defaulted ordering.
    std::set<VerseRef> seen;
    // True only while the lines after a kept key belong to it, which keeps raw.back() valid
    // whenever it is read below.
    bool inVerse = false;
    std::size_t lineNumber = 0;
    // When the last line has no newline, pos becomes size()+1 and the loop ends. A final newline
    // leaves pos equal to size(), so no empty extra line is read.
    for (std::size_t pos = 0; pos < imp.size();) {
        auto end = imp.find('\n', pos);
        if (end == std::string_view::npos)
            end = imp.size();
        std::string_view line = imp.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // CRLF input reads the same as LF input.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.starts_with("$$$")) {
            if (inVerse) {
                // Continuation lines are joined with one space and none before the first, e.g. "a"
                // then "b" gives "a b".
                if (!raw.back().markup.empty())
                    raw.back().markup += ' ';
                raw.back().markup += line;
            }
            continue;
        }
        // Every key line closes the previous verse, even one skipped below, so a heading's lines
        // never run on into the verse before it.
        inVerse = false;
        const std::string_view key = line.substr(3);
        // The last space separates chapter:verse, so a book name that contains spaces stays whole.
        const auto space = key.rfind(' ');
        if (space == std::string_view::npos)
            continue;
        const int book = FindBookByKjvName(books, key.substr(0, space));
        if (book < 0)
            continue; // module headings and the New Testament
        const std::string_view cv = key.substr(space + 1);
        const auto colon = cv.find(':');
        // Headings sit at chapter 0 or verse 0, so zero is read here and skipped below.
        const auto number = [](std::string_view digits) -> std::optional<int> {
            // ParsePositive rejects zero, so only the exact text "0" is let through; "00" or "-1"
            // still fail the key.
            if (digits == "0")
                return 0;
            return ParsePositive(digits);
        };
        const auto chapter =
            colon == std::string_view::npos ? std::nullopt : number(cv.substr(0, colon));
        const auto verse =
            colon == std::string_view::npos ? std::nullopt : number(cv.substr(colon + 1));
        // Unlike an unknown book, a known book with a missing colon or unreadable number is fatal.
        if (!chapter || !verse) {
            error = "KJV line " + std::to_string(lineNumber) + ": cannot read the verse key \"" +
                    std::string(key) + "\"";
            return false;
        }
        if (*chapter == 0 || *verse == 0)
            continue; // book and chapter headings
        const VerseRef ref{book, *chapter, *verse};
        // The message names the line of the second occurrence.
        if (!seen.insert(ref).second) {
            error = "KJV line " + std::to_string(lineNumber) + ": verse " + FormatRef(ref, books) +
                    " appears twice";
            return false;
        }
        raw.push_back({ref, {}});
        inVerse = true;
    }

    // Only the first book without verses, in table order, is reported.
    std::vector<bool> bookSeen(books.size(), false);
    for (const RawVerse& r : raw)
        bookSeen[r.ref.book] = true;
    for (std::size_t b = 0; b < books.size(); ++b) {
        if (!bookSeen[b]) {
            error =
                "the KJV text has no verse of " + std::string(books[b].kjvName) + " (book missing)";
            return false;
        }
    }

    // Built in a local so out is replaced only after everything succeeded.
    KjvText text;
    text.verses.reserve(raw.size());
    for (const RawVerse& r : raw) {
        const CleanVerse clean = CleanVerseMarkup(r.markup);
        // Counts from all kept verses are summed into the totals.
        text.droppedNonAscii += clean.droppedNonAscii;
        text.strayMarkup += clean.strayMarkup;
        text.verses.push_back({r.ref, SplitWords(clean.title), SplitWords(clean.body)});
    }
    out = std::move(text);
    return true;
}

} // namespace tavlon::corpus_tool
