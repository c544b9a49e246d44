#pragma once
// An imported text keeps its letters as bytes of its language's Windows code page, named by
// the character set of the language's font. These turn such bytes into UTF-8 for display and
// typed UTF-8 back into them (through iconv).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

// The iconv name of the Windows code page of a LOGFONT character set ("CP1253" for Greek,
// "CP1255" for Hebrew); "CP1252" for the ANSI set and any set without a code page of its own.
const char* CodePageOfCharSet(std::uint8_t charSet);

// The bytes as UTF-8. A byte the code page leaves unassigned becomes U+FFFD; a byte 0 becomes
// a space.
std::string CodePageToUtf8(std::string_view bytes, std::uint8_t charSet);

// UTF-8 as bytes of the code page; nothing when the text is not valid UTF-8 or holds a
// character the code page has no byte for.
std::optional<std::string> Utf8ToCodePage(std::string_view utf8, std::uint8_t charSet);

} // namespace tavlon
