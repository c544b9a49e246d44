#pragma once
// The significance test of an ELS search as the user set it up: its words (each with its own
// skip range) and its options, over the text it searched. The search window keeps the query of
// the search whose results it lists, and the command line builds the same from its arguments,
// so both test the same search.

#include "els/search_options.h"
#include "els/search_word.h"
#include "significance/significance_run.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavlon {

// The query for words searched with options over dataFile (Tanach.dat, or an imported text's
// .dat with its translation table of 256 entries), with the given prescan depth. Controls, kind
// and seed keep their defaults for the caller to set.
SignificanceQuery SignificanceQueryFor(std::filesystem::path dataFile, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth,
                                       const std::uint8_t* translationTable = nullptr);

class ElsTextSource;

// The same over the text a window or a command searched (its policy applied to options).
SignificanceQuery SignificanceQueryFor(const ElsTextSource& text, SearchOptions options,
                                       std::vector<SearchWord> words, int prescanDepth);

} // namespace tavlon
