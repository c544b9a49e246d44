/*
 * Runs one language's concordance sweep and drives one worker thread per language for
 * ConcordanceSearch. SweepLanguage reads the text, encodes the terms under the language's match
 * rule and hands them to Sweep, whose outcome picks which final report is sent. Start resets the
 * shared counters and the cancel flag before launching workers. Each worker reports through a
 * Relay that counts final reports in entered_ and returned_. Start uses those counts to refuse
 * overlapping searches, and Running uses them to tell when every worker is done.
 */
#include "concordance/concordance_search.h"

#include "base/binary_io.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <span>
#include <system_error>

namespace tavlon {

namespace {

enum class SweepEnd { kFinished, kCancelled };

bool Cancelled(const std::atomic<int>& cancel) {
    return cancel.load(std::memory_order_relaxed) != 0;
}

// The smallest current occurrence and the first term in list order that holds it.
std::size_t EarliestTerm(const std::vector<std::uint32_t>& cur) {
    // min_element returns the first of equal smallest values, so ties go to the term earliest in
    // list order: for cur = {40, 12, 12} it gives 1.
    return static_cast<std::size_t>(std::min_element(cur.begin(), cur.end()) - cur.begin());
}

SweepEnd Sweep(const std::vector<SearchTerm>& terms, std::span<const std::uint8_t> text,
               const LanguageSearch& search, ConcordanceClient& client,
               const std::atomic<int>& cancel, std::atomic<std::uint32_t>& progress) {
    if (terms.empty() || text.empty())
        return SweepEnd::kFinished;
    // With distance 0 meaning no limit, last (text size - 1) is the largest gap two offsets in the
    // text can have, so every window passes the test below.
    const auto last = static_cast<std::uint32_t>(text.size() - 1);
    const std::uint32_t distance = search.distance == 0 ? last : search.distance;

    std::vector<TermScanner> scanners;
    scanners.reserve(terms.size());
    std::vector<std::uint32_t> cur(terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) {
        scanners.emplace_back(terms[i], text);
        // A term with no occurrence means no place can hold all terms, so the language finishes at
        // once with no results.
        const std::optional<std::uint32_t> first = scanners[i].Find(0);
        if (!first)
            return SweepEnd::kFinished;
        cur[i] = *first;
    }
    std::uint32_t max = *std::max_element(cur.begin(), cur.end());
    std::size_t minTerm = EarliestTerm(cur);
    progress.store(max, std::memory_order_relaxed);
    if (Cancelled(cancel))
        return SweepEnd::kCancelled;

    for (;;) {
        // The window spans cur[minTerm] to max. With distance 200, cur = {10, 150} reports letter
        // 11; if term 0 then moves to 400, term 1 is 250 behind, so nothing is reported until term
        // 1 moves on.
        if (max - cur[minTerm] <= distance)
            client.OnTextResult(search.language, cur[minTerm] + 1);
        const std::optional<std::uint32_t> next = scanners[minTerm].Find(cur[minTerm] + 1);
        if (!next)
            return SweepEnd::kFinished;
        // No stop when an occurrence reaches the last letter: a one-letter term standing
        // there is still a result, and the next search past it ends the language anyway.
        cur[minTerm] = *next;
        max = std::max(max, *next);
        minTerm = EarliestTerm(cur);
        progress.store(max, std::memory_order_relaxed);
        if (Cancelled(cancel))
            return SweepEnd::kCancelled;
    }
}

} // namespace

void SweepLanguage(const LanguageSearch& search, ConcordanceClient& client,
                   const std::atomic<int>& cancel, std::atomic<std::uint32_t>& progress) {
    // The lambda scopes the text and terms, so they are freed before the final report below.
    const SweepEnd end = [&] {
        // The whole text in memory: each term reads it once from start to end. A text that
        // cannot be read has no occurrences.
        std::string text;
        if (!ReadWholeFile(search.textFile, text))
            text.clear();
        const MatchRule rule = MatchRuleFor(search.language, search.matchCase);
        std::vector<SearchTerm> terms;
        terms.reserve(search.terms.size());
        for (const std::string& typed : search.terms)
            terms.emplace_back(EncodeTerm(typed, search.language), rule);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return Sweep(terms, bytes, search, client, cancel, progress);
    }();
    if (end == SweepEnd::kCancelled)
        client.OnTextSearchCancelled(search.language);
    else
        client.OnTextSearchFinished(search.language);
}

LanguageSearch LanguageSearchOf(const ConcordanceQuery& query, TextLanguage language) {
    LanguageSearch search;
    search.language = language;
    if (language == kHebrewText) {
        search.textFile = query.hebrewText;
        search.terms = query.hebrewTerms;
        search.distance = query.hebrewDistance;
    } else {
        search.textFile = query.englishText;
        search.terms = query.englishTerms;
        search.distance = query.englishDistance;
        search.matchCase = query.matchCase;
    }
    return search;
}

// Passes a worker's calls on to the search's client and counts its final report.
class ConcordanceSearch::Relay : public ConcordanceClient {
public:
    Relay(ConcordanceSearch& search, ConcordanceClient& client)
        : search_(search), client_(client) {}

    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        client_.OnTextResult(language, letterNumber);
    }
    // entered_ rises before the call, so Start can accept a new search once a worker begins its
    // final report; returned_ rises after, so Running stays true until the client's call has
    // returned.
    void OnTextSearchFinished(TextLanguage language) override {
        ++search_.entered_;
        client_.OnTextSearchFinished(language);
        ++search_.returned_;
    }
    void OnTextSearchCancelled(TextLanguage language) override {
        ++search_.entered_;
        client_.OnTextSearchCancelled(language);
        ++search_.returned_;
    }

private:
    ConcordanceSearch& search_;
    ConcordanceClient& client_;
};

ConcordanceSearch::~ConcordanceSearch() {
    Cancel();
    Wait();
}

bool ConcordanceSearch::Start(const ConcordanceQuery& query) {
    if (!client_) {
        std::cerr << "E_FAIL: ConcordanceSearch::Start - no client set\n";
        return false;
    }
    if (entered_.load() < started_) {
        std::cerr << "E_FAIL: ConcordanceSearch::Start - search already in progress\n";
        return false;
    }
    if (query.englishTerms.empty() && query.hebrewTerms.empty()) {
        std::cerr << "E_FAIL: ConcordanceSearch::Start - no terms given\n";
        return false;
    }
    // Joining before the resets keeps a worker of the last search, still inside its final report,
    // from counting into the new search's counters.
    Wait();
    started_ = 0;
    entered_.store(0);
    returned_.store(0);
    cancel.store(0);
    totalLength_ = 0;
    const bool has[2] = {!query.englishTerms.empty(), !query.hebrewTerms.empty()};
    for (int l = 0; l < 2; ++l) {
        progress[l].store(0, std::memory_order_relaxed);
        if (!has[l])
            continue;
        // A text whose size cannot be read still gets a worker, but adds nothing to totalLength_.
        std::error_code error;
        const auto size =
            std::filesystem::file_size(l == 0 ? query.englishText : query.hebrewText, error);
        if (!error)
            totalLength_ += size;
        ++started_;
    }
    // English first, as the window starts them.
    for (int l = 0; l < 2; ++l) {
        if (!has[l])
            continue;
        const auto language = static_cast<TextLanguage>(l);
        // The worker copies the client pointer and its LanguageSearch, so the query may go away
        // once Start returns.
        workers_[l] =
            std::thread([this, client = client_, search = LanguageSearchOf(query, language)] {
                Relay relay(*this, *client);
                SweepLanguage(search, relay, cancel, progress[search.language]);
            });
    }
    return true;
}

void ConcordanceSearch::Wait() {
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

int ConcordanceSearch::Percent() const {
    if (totalLength_ == 0)
        return 0;
    // progress holds offsets of the furthest occurrence, not bytes read. Texts of 1,000 and 3,000
    // bytes with progress 500 and 1,500 give 2,000 * 100 / 4,000 = 50; the cap keeps the result at
    // 100 or below.
    const std::uint64_t swept = std::uint64_t(progress[0].load(std::memory_order_relaxed)) +
                                progress[1].load(std::memory_order_relaxed);
    return static_cast<int>(std::min<std::uint64_t>(swept * 100 / totalLength_, 100));
}

} // namespace tavlon
