#pragma once
// The report of an ELS search over an imported text: the searched words in the language's
// font (font 7 of the report), the text's title, then one line per result as the result list
// shows it.

#include "els/result_row.h"
#include "els/search_word.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace tavlon {

struct LogFont;

// words are the word list's entries (characters of the language in reading order), title the
// library's title (UTF-8), rows the result list in the order it is shown. Right-to-left words
// are written in drawing order. The caller opens out in binary mode; false when the stream
// failed.
bool WriteImportedElsReport(std::ostream& out, const LogFont& languageFont, bool rightToLeft,
                            std::string_view title, std::span<const SearchWord> words,
                            std::span<const std::string> about, std::span<const ElsResultRow> rows);

} // namespace tavlon
