#pragma once
// The significance test of an ELS search as the user set it up: its words (each with its own
// skip range) and its options, over the text it searched. The search window keeps the query of
// the search whose results it lists, and the command line builds the same from its arguments,
// so both test the same search.

#include "els/search_options.h"
#include "els/search_word.h"
#include "els/word_search.h"
#include "significance/control_text.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavlon {

struct SignificanceQuery {
    std::filesystem::path dataFile; // the text as stored (Tanach.dat or an imported .dat)
    // As SearchParamsFor gives them (range, direction, cyclic, window, translation); the
    // searches always keep only minimum skips. No locator is needed, and the minimum-skip
    // cache is never used: what a control finds must not be remembered as the text's.
    SearchParams params;
    std::vector<SearchWord> words;
    ControlKind kind = ControlKind::kLetters;
    int controls = 1000; // N
    std::uint64_t seed = 0;
    int part = 1;  // I of I/K, from 1
    int parts = 1; // K
    int prescanDepth = kDefaultPrescanDepth;
};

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
