#pragma once
// What the window and the terminal say of a search in which a word passed the limit of
// matches per direction: which words, and what to do about it.

#include "els/word_search.h"

#include <string>
#include <vector>

namespace tavlon {

// "משה" or "משה, תורה": the limited words, from the texts of the search's words.
std::string LimitedWordNames(const std::vector<CWordSearch::WordLimit>& limits,
                             const std::vector<std::string>& wordTexts);

// The explanation: each limited word with its direction, the count kept, and a smaller skip
// range or range of the text to try.
std::string MatchLimitMessage(const std::vector<CWordSearch::WordLimit>& limits,
                              const std::vector<std::string>& wordTexts);

} // namespace tavlon
