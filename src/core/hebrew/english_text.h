#pragma once
// The English side of the dictionary is kept as the dictionary files hold it: one byte per
// character in the Windows-1252 code page, so files made by earlier copies of the program import
// unchanged. The window converts at its edges.

#include <string>
#include <string_view>

namespace tavlon {

std::string EnglishToUtf8(std::string_view windows1252);

// Characters that Windows-1252 lacks become "?", as the code page's own conversion does;
// malformed UTF-8 too.
std::string Utf8ToEnglish(std::string_view utf8);

// The text with the letters of Windows-1252 in lower case, so that two texts that differ only
// in letter case compare equal.
std::string FoldEnglishCase(std::string_view windows1252);

} // namespace tavlon
