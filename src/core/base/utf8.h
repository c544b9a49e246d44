#pragma once
// UTF-8 decoding and encoding, one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavlon {

// Decodes the code point at text[pos] and advances pos past it. A malformed sequence yields
// U+FFFD and advances one byte, so a damaged input cannot stall or overrun the caller.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Appends the UTF-8 bytes of a code point of the Basic Multilingual Plane or above.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace tavlon
