#pragma once
// What an ELS report and a saved result file say of the search they hold: its words with their
// skip ranges, the range of the text and the options.

#include "els/search_options.h"
#include "els/search_word.h"

#include <span>
#include <string>
#include <vector>

namespace tavlon {

// "Words: תורה (skips 1 to 20,000), ...", "Range: ...", "Options: ...". wordTexts are the
// words as a reader reads them (ElsTextSource::WordTexts), words their list entries.
std::vector<std::string> ElsSearchAbout(const std::vector<std::string>& wordTexts,
                                        std::span<const SearchWord> words,
                                        const std::string& rangeName, const SearchOptions& options);

} // namespace tavlon
