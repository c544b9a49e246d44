#pragma once
// The concordance search: every place where all terms of one language occur within a given
// number of characters of each other. Each language with terms is swept by its own worker over
// its own text (Bible.dat for English, Tanach.dat for Hebrew):
//
//   each term's first occurrence is found; then, step by step, when the current occurrences of
//   all terms lie within the distance a result is reported at the earliest of them, and the
//   term holding that earliest occurrence (the first such term in list order) moves on to its
//   next occurrence. The language ends when that term has no next occurrence.
//
// So with one term every occurrence is a result, results of a language come in text order, and
// a term that does not occur ends its language at once with no results.

#include "base/background_task.h"
#include "text_search/term_search.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

inline constexpr std::uint32_t kDefaultTermDistance = 200;
inline constexpr const char* kNoSearchTextMessage = "No text was entered for search.";
// A Hebrew term inside a longer word is rarely what a reader looks for (משה, Moses, stands
// inside החמשה, "the five"), so the window and the command line start with whole Hebrew words;
// English keeps matching from the start of a word, or anywhere when case is ignored.
inline constexpr bool kHebrewWholeWordsAtFirst = true;
inline constexpr bool kEnglishWholeWordsAtFirst = false;

// What a worker tells its owner. The calls come on the worker's thread, and the worker goes on
// only when a call returns: a window takes each result into its list before returning (a
// blocking hand-off), while the two final reports may be passed on without waiting. After
// OnTextSearchFinished or OnTextSearchCancelled (exactly one of them, the last call of a
// language) the worker touches nothing more of the search. A worker that throws (memory, or an
// exception out of OnTextResult) ends its language with OnTextSearchCancelled: the search has
// no failure report, and its results are cut short as a cancelled language's are.
class ConcordanceClient {
public:
    virtual ~ConcordanceClient() = default;
    // letterNumber is the found offset + 1 in that language's text.
    virtual void OnTextResult(TextLanguage language, std::uint32_t letterNumber) = 0;
    virtual void OnTextSearchFinished(TextLanguage language) = 0;
    virtual void OnTextSearchCancelled(TextLanguage language) = 0;
};

// One language's search.
struct LanguageSearch {
    TextLanguage language = kEnglishText;
    std::filesystem::path textFile; // Bible.dat or Tanach.dat
    std::vector<std::string> terms; // as typed: ASCII, or Windows-1255 in reading order
    std::uint32_t distance = kDefaultTermDistance; // in characters; 0 = no limit
    bool matchCase = false;                        // English only
    bool wholeWord = false; // terms match only whole words of the text (SearchTerm)
};

// The search's terms, encoded, with the language's match rule.
std::vector<SearchTerm> SearchTermsOf(const LanguageSearch& search);

// Runs one language's sweep on the calling thread, reporting to client. progress receives the
// furthest occurrence found so far; cancel is looked at after the first occurrences are found
// and after every step. A text that cannot be read has no occurrences. The text and the terms
// are released before the final report.
void SweepLanguage(const LanguageSearch& search, ConcordanceClient& client,
                   const std::atomic<int>& cancel, std::atomic<std::uint32_t>& progress);

// Both lists of a search window and its options.
struct ConcordanceQuery {
    std::filesystem::path englishText; // Bible.dat
    std::filesystem::path hebrewText;  // Tanach.dat
    std::vector<std::string> englishTerms;
    std::vector<std::string> hebrewTerms;
    std::uint32_t englishDistance = kDefaultTermDistance;
    std::uint32_t hebrewDistance = kDefaultTermDistance;
    bool matchCase = false;
    bool englishWholeWord = false;
    bool hebrewWholeWord = false;
};

LanguageSearch LanguageSearchOf(const ConcordanceQuery& query, TextLanguage language);

// Runs a query with one worker per language that has terms, both at once. Each language's
// worker runs through a BackgroundTask (base/background_task.h), whose contract holds here.
class ConcordanceSearch {
public:
    ConcordanceSearch() = default;
    // Cancels a running search and waits until every worker has returned from its final
    // report, so a client that hands its calls to the destroying thread must first dispatch
    // them until Running() is false. Never destroy the search from inside one of its client
    // calls on a worker's thread: the program stops with an "E_FAIL: " line.
    ~ConcordanceSearch() = default;
    ConcordanceSearch(const ConcordanceSearch&) = delete;
    ConcordanceSearch& operator=(const ConcordanceSearch&) = delete;

    void SetClient(ConcordanceClient* client) { client_ = client; }

    // Starts the workers. Refused (false, with an "E_FAIL: " line, base/diagnostics.h) without
    // a client, while a worker of the last search has not yet begun its final report, or when
    // both term lists are empty. Clears the cancel flag and the progress counters. A language's
    // next search may start from inside its final report, on its worker's thread: it runs on
    // that thread when the report returns. Otherwise Start first waits for the last search's
    // workers to return from their final reports, so it must not come from a thread that one
    // of those reports is waiting on.
    bool Start(const ConcordanceQuery& query);
    void Cancel() { cancel.store(1); }
    // True until every worker of the last search has returned from its final report.
    bool Running() const { return tasks_[0].Busy() || tasks_[1].Busy(); }
    bool Busy() const { return Running(); }
    // Waits until Running() is false. Refused (false, with an "E_FAIL: " line) from a client
    // call on a worker's thread.
    bool Wait();

    // The sum of the lengths of the texts being searched, and the share of it swept so far.
    std::uint64_t TotalLength() const { return totalLength_.load(); }
    int Percent() const;

    std::array<std::atomic<std::uint32_t>, 2> progress{}; // per language: furthest occurrence
    std::atomic<int> cancel{0};

private:
    class Relay;

    ConcordanceClient* client_ = nullptr;
    // Per language: set by Start, cleared as the worker begins its final report.
    std::array<std::atomic<int>, 2> inProgress_{};
    std::atomic<std::uint64_t> totalLength_{0};
    // Last: they end the workers before the rest goes.
    std::array<BackgroundTask, 2> tasks_{BackgroundTask(&cancel), BackgroundTask(&cancel)};
};

} // namespace tavlon
