#pragma once
// A small Hebrew text for ELS tests: its Tanach.dat and Tanach.idx (one verse per 50 letters),
// a client that waits for the search to end, and a brute-force oracle of occurrences.

#include "corpus/text_index.h"
#include "els/els_result.h"
#include "els/word_search.h"
#include "support/temp_dir.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tavlon::test {

class ElsText {
public:
    // letters: Windows-1255 letters (regular forms), e.g. KeyboardToHebrew("...").
    explicit ElsText(const std::string& letters);
    std::filesystem::path Dat() const { return dir_ / "Tanach.dat"; }
    VerseIndex& Index() { return index_; }
    const std::string& Letters() const { return letters_; }

private:
    TempDir dir_;
    std::string letters_;
    VerseIndex index_;
};

class WaitingClient : public SearchClient {
public:
    void OnResult(const ElsResult& result) override;
    void OnWordsScanned() override;
    void OnSearchDone(int code) override;
    // Waits for OnSearchDone and returns its code.
    int Wait();

    std::vector<ElsResult> results;
    int wordsScanned = 0;
    int inProgressAtDone = -1;
    CWordSearch* engine = nullptr; // to read inProgress when the search ends

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int code_ = -1;
};

// Every occurrence of word at skips [lo, hi] in [rangeStart, end], found by trying every
// start and skip, in the order the engine reports a full search: by the position of the
// anchor pair's first letter, then by skip, forward before backward. cyclic: a sequence that
// starts in the range may run on to the end of the text.
std::vector<Occurrence> OracleOccurrences(const std::string& text, const std::string& word,
                                          std::uint32_t lo, std::uint32_t hi,
                                          std::uint32_t rangeStart, std::uint32_t end,
                                          bool backward, std::uint32_t colour, bool cyclic = false);

// The occurrences of a word (Latin keys of the Hebrew layout) in Genesis of the corpus in
// corpusDir: a full search, both directions, skips [lo, hi].
std::vector<Occurrence> SearchGenesis(const std::string& keys, int lo, int hi,
                                      const std::filesystem::path& corpusDir);

// A deterministic pseudo-random text over the given letters.
std::string RandomLetters(std::size_t n, const std::string& alphabet, unsigned seed);

} // namespace tavlon::test
