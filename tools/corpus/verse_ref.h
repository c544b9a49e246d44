#pragma once
// A verse reference inside the tool: book is the 0-based position in the book table.

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "books.h"

namespace tavlon::corpus_tool {

struct VerseRef {
    int book = 0;
    int chapter = 0;
    int verse = 0;
    auto operator<=>(const VerseRef&) const = default;
};

// "Gen 1:1", for messages and the summary.
std::string FormatRef(const VerseRef& ref, std::span<const BookInfo> books);

// Parses an OSIS reference "Gen.1.1"; nullopt when malformed or the book is not in books.
std::optional<VerseRef> ParseOsisRef(std::string_view text, std::span<const BookInfo> books);

// Parses a positive decimal number that fits an int; nullopt otherwise.
std::optional<int> ParsePositive(std::string_view text);

} // namespace tavlon::corpus_tool
