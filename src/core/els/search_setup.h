#pragma once
// What an ELS search view hands its engine when a search begins: the options and the word list
// turned into the engine's parameters, and the search ranges by the short names the command
// line takes.

#include "els/search_options.h"
#include "els/word_search.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

class TextIndex;

// The parameters of a search of wordCount words with these options. Records the minimum-skip
// mode in the options (a search of two or more words always keeps only minimum skips).
// fileId names the text in the minimum-skip cache ("_" for the Hebrew text); an imported text
// also gives its translation table (256 entries), which turns translation on.
SearchParams SearchParamsFor(SearchOptions& options, std::size_t wordCount, TextIndex* locator,
                             std::string fileId = "_",
                             const std::uint8_t* translationTable = nullptr);

// Short names of the search ranges, in the order of the corpus ranges: "torah", "tanach",
// "genesis", "exodus", "leviticus", "numbers", "deuteronomy".
const std::vector<std::string_view>& RangeNames();

// The index into ranges of a short name; nothing for an unknown name or one past ranges.
std::optional<int> RangeIndexOfName(std::string_view name, const std::vector<CorpusRange>& ranges);

// Chooses row index of ranges as the options' search range, as OK in the options dialog does.
// False, with the options unchanged, when no row has that index.
bool SelectRange(SearchOptions& options, int index, const std::vector<CorpusRange>& ranges);

} // namespace tavlon
