/*
 * Formats references for messages and parses OSIS references and numbers strictly. Each parse must
 * consume its whole text and yield positive values, and the book must be in the table.
 */
#include "verse_ref.h"

#include <charconv>

namespace tavlon::corpus_tool {

std::string FormatRef(const VerseRef& ref, std::span<const BookInfo> books) {
    // An index outside the table prints "?" rather than reading past it.
    std::string out = ref.book >= 0 && static_cast<std::size_t>(ref.book) < books.size()
                          ? std::string(books[ref.book].osis)
                          : "?";
    return out + " " + std::to_string(ref.chapter) + ":" + std::to_string(ref.verse);
}

std::optional<int> ParsePositive(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    // from_chars takes no leading "+" or space and reports overflow. So "+5", " 5", "5x" and
    // "99999999999" fail, and "-3" fails the value check.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<VerseRef> ParseOsisRef(std::string_view text, std::span<const BookInfo> books) {
    // Only the first two dots separate the fields. In "Gen.1.1.2" the verse text "1.2" is not
    // fully consumed and is rejected.
    const auto dot1 = text.find('.');
    if (dot1 == std::string_view::npos)
        return std::nullopt;
    const auto dot2 = text.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos)
        return std::nullopt;
    const int book = FindBookByOsis(books, text.substr(0, dot1));
    const auto chapter = ParsePositive(text.substr(dot1 + 1, dot2 - dot1 - 1));
    const auto verse = ParsePositive(text.substr(dot2 + 1));
    if (book < 0 || !chapter || !verse)
        return std::nullopt;
    return VerseRef{book, *chapter, *verse};
}

} // namespace tavlon::corpus_tool
