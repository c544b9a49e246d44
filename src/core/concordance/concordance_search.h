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

#include "concordance/term_search.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavlon {

inline constexpr std::uint32_t kDefaultTermDistance = 200;
inline constexpr const char* kNoSearchTextMessage = "No text was entered for search.";

// What a worker tells its owner. The calls come on the worker's thread, and the worker goes on
// only when a call returns: a window takes each result into its list before returning (a
// blocking hand-off), while the two final reports may be passed on without waiting. After
// OnTextSearchFinished or OnTextSearchCancelled (exactly one of them, the last call of a
// language) the worker touches nothing more of the search.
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
};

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
};

LanguageSearch LanguageSearchOf(const ConcordanceQuery& query, TextLanguage language);

// Runs a query with one worker per language that has terms, both at once.
class ConcordanceSearch {
public:
    ConcordanceSearch() = default;
    // Cancels a running search and waits for its workers: the client's calls must be able to
    // complete meanwhile (a client that hands them to the thread destroying the search must
    // first wait until Running() is false). Not from within a client call.
    ~ConcordanceSearch();
    ConcordanceSearch(const ConcordanceSearch&) = delete;
    ConcordanceSearch& operator=(const ConcordanceSearch&) = delete;

    void SetClient(ConcordanceClient* client) { client_ = client; }

    // Starts the workers. Refused (false, with an "E_FAIL: " line on standard error) without a
    // client, while a worker of the last search has not yet begun its final report, or when
    // both term lists are empty. Clears the cancel flag and the progress counters. Call it
    // after the final reports of the last search have been handled: it waits for those
    // workers to return from them.
    bool Start(const ConcordanceQuery& query);
    void Cancel() { cancel.store(1, std::memory_order_relaxed); }
    // True until every worker of the last search has returned from its final report.
    bool Running() const { return returned_.load() < started_; }
    // Waits for the workers' threads to end. Not from within a client call.
    void Wait();

    // The sum of the lengths of the texts being searched, and the share of it swept so far.
    std::uint64_t TotalLength() const { return totalLength_; }
    int Percent() const;

    std::array<std::atomic<std::uint32_t>, 2> progress{}; // per language: furthest occurrence
    std::atomic<int> cancel{0};

private:
    class Relay;

    ConcordanceClient* client_ = nullptr;
    std::array<std::thread, 2> workers_;
    int started_ = 0;
    std::atomic<int> entered_{0};  // workers that have begun their final report
    std::atomic<int> returned_{0}; // workers that have returned from it
    std::uint64_t totalLength_ = 0;
};

} // namespace tavlon
