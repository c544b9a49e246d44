#pragma once
// CWordSearch: the ELS search engine. Given up to 31 words, each with its own skip range, it
// finds every occurrence of every word in one text (forwards and, on request, backwards) on a
// worker thread, then hands each combination of one occurrence per word that fits the window
// to its client as a result.

#include "base/background_task.h"
#include "els/els_result.h"
#include "els/search_options.h"
#include "els/search_word.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlon {

class MinSkipCache;
class TextIndex;
struct LetterStream;
struct ScanContext;
class WordLetters;

// Completion codes of a search.
enum SearchDoneCode : int {
    kSearchCancelled = 0,
    kSearchFailed = 1, // text file or memory not available, or the worker threw
    // A word has more than 65,535 occurrences in one direction: the search went on with the
    // first 65,535 of that direction (LimitedWords says which), and listed what they make.
    kSearchLimitExceeded = 2,
    kSearchNoResults = 3,
    kSearchHasResults = 4,
};

// The engine's owner. The calls come on the engine's worker thread, which waits for each to
// return; OnResult's result is valid only during the call. OnSearchDone is the last call of a
// search: inProgress is already 0, and the worker touches nothing of the engine after it. A
// search whose worker throws (memory, or an exception out of OnResult or OnWordsScanned) ends
// with OnSearchDone(kSearchFailed); one thrown out of OnSearchDone itself is only written down.
class SearchClient {
public:
    virtual ~SearchClient() = default;
    virtual void OnResult(const ElsResult& result) = 0;
    virtual void OnWordsScanned() = 0;
    virtual void OnSearchDone(int code) = 0;
};

struct SearchParams {
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeEnd = 0; // inclusive; 0 means the last letter of the text
    int translate = 0;
    int cyclic = 0;
    int negativeSkips = 0;
    int minSkipOnly = 0;
    int maxWidth = 100;
    int maxHeight = 100;
    TextIndex* locator = nullptr;                   // used on the worker thread while a search runs
    std::string fileId;                             // "_" for the Hebrew text
    const std::uint8_t* translationTable = nullptr; // 256 entries, required with translate
};

class CWordSearch {
public:
    static constexpr int kMaxWords = 31;
    // The smallest window (width and height) a search lays results out in.
    static constexpr int kMinWindow = 10;
    static constexpr std::uint32_t kWindowSize = 184320;

    // The worker runs through a BackgroundTask (base/background_task.h), whose contract holds
    // here. The destructor cancels a running search and waits until its OnSearchDone has
    // returned, so a client that hands its calls to the destroying thread must first dispatch
    // them until Busy() is false. Never destroy the engine from inside one of its client calls
    // on the worker's thread: the program stops with an "E_FAIL: " line.
    CWordSearch() = default;
    CWordSearch(const CWordSearch&) = delete;
    CWordSearch& operator=(const CWordSearch&) = delete;

    void SetClient(SearchClient* client) { client_ = client; }
    // The minimum-skip cache shared by all searches of the program (may be none).
    void SetCache(MinSkipCache* cache) { cache_ = cache; }
    // The prescan depth: skips 1..depth are tried first in minimum-skip mode (0 = none). Read
    // when a word's prescan begins.
    void SetPrescanDepth(int depth) { prescanDepth_.store(depth, std::memory_order_relaxed); }
    // The threads a full-mode word's scans are split across (0, the default: one per core).
    // Read when a word's main scan begins.
    void SetThreadCount(unsigned threads) { threads_.store(threads, std::memory_order_relaxed); }

    // Refused (with an "E_FAIL: " line, base/diagnostics.h, and nothing changed) while a
    // search runs, without a client, with a window below 10, without a locator or file id, or
    // with translation but no table. Empties the word list.
    bool SetSearchParam(const std::filesystem::path& dataFile, const SearchParams& params);
    // The same for a text held in memory, in the codes the search compares: Windows-1255
    // letters (stored code | 0xC0), or an imported text's codes already through its
    // translation table. The search reads these bytes where they lie, so the caller must not
    // change them until the search has ended. Refused as SetSearchParam is, and without text.
    bool SetSearchText(std::shared_ptr<const std::vector<std::uint8_t>> letters,
                       const SearchParams& params);
    // Keeps the word's letters (Hebrew letters with finals folded, or every code above 0x20
    // with translation) and writes them back into the caller's record; a word of fewer than
    // two letters is not added.
    void AddWord(SearchWord& word);
    // Starts the worker; false (with an "E_FAIL: " line) when a search runs, or with no words
    // or more than 31. Once the last search's OnSearchDone has begun, the next may start: from
    // inside that call on the worker's thread, it runs on the same thread when the call
    // returns; from another thread, Run first waits for that call to return, so it must not
    // come from a thread that the call is waiting on.
    bool Run();
    // Asks a running search to stop; it ends with OnSearchDone(kSearchCancelled).
    void Cancel() { task_.Cancel(); }
    // True until the worker has returned from the last search's OnSearchDone.
    bool Busy() const { return task_.Busy(); }
    // Waits until Busy() is false. Refused (false, with an "E_FAIL: " line) from a client call
    // on the worker's thread.
    bool Wait() { return task_.Wait(); }

    const std::vector<SearchWord>& Words() const { return words_; }
    // The occurrences of word i found by the last search.
    const std::vector<Occurrence>& Occurrences(int i) const { return lists_[i]; }

    // A word whose matches in a direction passed the limit: its list holds the first 65,535
    // of that direction, in the order the scan met them.
    struct WordLimit {
        int word = 0;
        bool forward = false;
        bool backward = false;
    };
    // The words of the last search that passed the limit, in word order; read once its
    // OnSearchDone has been called.
    const std::vector<WordLimit>& LimitedWords() const { return limited_; }

    // Progress: written by one side, read by the other, without locks.
    std::atomic<int> inProgress{0};
    std::atomic<int> cancel{0};
    std::atomic<int> currentWord{0};
    std::atomic<int> prescanSkip{0};
    std::atomic<std::uint32_t> wordTotal{0};
    std::atomic<std::uint32_t> wordDone{0};
    std::atomic<std::uint64_t> comboTotal{0};
    std::atomic<std::uint64_t> comboDone{0};

private:
    void Worker();
    // Scans word i; returns -1 to go on, or the completion code that ends the search.
    int ScanWord(int i, const LetterStream& text);
    // The anchor-pair scans of word i; a direction that passes the limit is written down in
    // limited_ and the search goes on.
    // letters: the word's letter bits (context.letters), which the scan may let go of.
    int MainScan(const ScanContext& context, int i, std::vector<Occurrence>& list,
                 const std::string& reversedWord, bool backward, std::uint32_t lo,
                 WordLetters* letters);
    // The same for a full-mode word, its passes split across the cores.
    int FullScan(const ScanContext& context, int i, std::vector<Occurrence>& list,
                 const std::string& reversedWord, bool backward, std::uint32_t lo,
                 const std::vector<std::uint32_t>& counts, int first, WordLetters* letters);
    int RunCombinations(std::uint32_t textLength);
    void Finish(int code);

    SearchClient* client_ = nullptr;
    MinSkipCache* cache_ = nullptr;
    std::atomic<int> prescanDepth_{kDefaultPrescanDepth};
    std::atomic<unsigned> threads_{0};
    std::filesystem::path dataFile_;
    std::shared_ptr<const std::vector<std::uint8_t>> memoryText_; // instead of dataFile_
    SearchParams params_;
    std::array<std::uint8_t, 256> translationTable_{};
    std::vector<SearchWord> words_;
    int wordCount_ = 0;
    std::array<std::vector<Occurrence>, kMaxWords> lists_;
    std::vector<WordLimit> limited_;
    BackgroundTask task_{&cancel}; // last: it ends the worker before the rest goes
};

} // namespace tavlon
