#pragma once
// The little UTF-8 decoding the readers need; the inputs are UTF-8 XML.

#include <cstddef>
#include <string_view>

namespace tavlon::corpus_tool {

// Decodes the code point at text[pos] and advances pos past it. A malformed sequence yields
// U+FFFD and advances one byte, so a damaged input cannot stall or overrun the caller.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

} // namespace tavlon::corpus_tool
