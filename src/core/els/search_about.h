#pragma once
// What an ELS report and a saved result file say of the search they hold: its words with their
// skip ranges, the range of the text and the options.

#include "els/search_options.h"
#include "els/search_word.h"

#include <span>
#include <string>
#include <vector>

namespace tavlon {

// "תורה (skips 1 to 20,000), משה (skip 5)": the words as a reader reads them with their skips.
std::string ElsWordsText(const std::vector<std::string>& wordTexts,
                         std::span<const SearchWord> words);
// "minimum skip only, forwards and backwards, matrices up to 100 letters wide and 100 rows high".
std::string ElsOptionsText(const SearchOptions& options);

// "Words: תורה (skips 1 to 20,000), ...", "Range: ...", "Options: ...". wordTexts are the
// words as a reader reads them (ElsTextSource::WordTexts), words their list entries.
std::vector<std::string> ElsSearchAbout(const std::vector<std::string>& wordTexts,
                                        std::span<const SearchWord> words,
                                        const std::string& rangeName, const SearchOptions& options);

} // namespace tavlon
