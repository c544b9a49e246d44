#pragma once
// Every occurrence of one word, for a caller that asks for all of them (the command line's
// --all): the full-mode search of one word without the limit of 65,535 matches per direction
// that a search window keeps. Each occurrence becomes the one-word result the engine would
// report for it, handed on as it is found, so memory stays flat however many there are.

#include "els/els_result.h"
#include "els/search_word.h"
#include "els/word_search.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace tavlon {

// Searches word (its letters as CWordSearch::AddWord keeps them) at its skips with params' range,
// direction, cyclic and window options; params.minSkipOnly is ignored. onResult gets the results in
// the engine's order: the forward matches, then the backward ones. Returns kSearchFailed when the
// text cannot be read, kSearchCancelled when cancel was set, else kSearchHasResults or
// kSearchNoResults. Runs on the caller's thread; what it or onResult throws (std::bad_alloc)
// leaves it, for the caller's BackgroundTask to end the search with kSearchFailed.
// With more than one thread (0: one per core) the other cores find and combine the matches
// while this thread hands the results on; onResult is still called on this thread alone.
int SearchEveryOccurrence(const std::filesystem::path& dataFile, const SearchParams& params,
                          const SearchWord& word, const std::atomic<int>* cancel,
                          const std::function<void(const ElsResult&)>& onResult,
                          unsigned threads = 0);

} // namespace tavlon
