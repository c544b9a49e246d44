#include "text_search/concordance_search.h"

#include "base/binary_io.h"
#include "base/diagnostics.h"

#include <algorithm>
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
    return static_cast<std::size_t>(std::min_element(cur.begin(), cur.end()) - cur.begin());
}

SweepEnd Sweep(const std::vector<SearchTerm>& terms, std::span<const std::uint8_t> text,
               const LanguageSearch& search, ConcordanceClient& client,
               const std::atomic<int>& cancel, std::atomic<std::uint32_t>& progress) {
    if (terms.empty() || text.empty())
        return SweepEnd::kFinished;
    const auto last = static_cast<std::uint32_t>(text.size() - 1);
    const std::uint32_t distance = search.distance == 0 ? last : search.distance;

    std::vector<TermScanner> scanners;
    scanners.reserve(terms.size());
    std::vector<std::uint32_t> cur(terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) {
        scanners.emplace_back(terms[i], text);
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
    const SweepEnd end = [&] {
        // The whole text in memory: each term reads it once from start to end. A text that
        // cannot be read has no occurrences.
        std::string text;
        if (!ReadWholeFile(search.textFile, text))
            text.clear();
        const std::vector<SearchTerm> terms = SearchTermsOf(search);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return Sweep(terms, bytes, search, client, cancel, progress);
    }();
    if (end == SweepEnd::kCancelled)
        client.OnTextSearchCancelled(search.language);
    else
        client.OnTextSearchFinished(search.language);
}

std::vector<SearchTerm> SearchTermsOf(const LanguageSearch& search) {
    const MatchRule rule = MatchRuleFor(search.language, search.matchCase);
    std::vector<SearchTerm> terms;
    terms.reserve(search.terms.size());
    for (const std::string& typed : search.terms)
        terms.emplace_back(EncodeTerm(typed, search.language), rule, search.wholeWord);
    return terms;
}

LanguageSearch LanguageSearchOf(const ConcordanceQuery& query, TextLanguage language) {
    LanguageSearch search;
    search.language = language;
    if (language == kHebrewText) {
        search.textFile = query.hebrewText;
        search.terms = query.hebrewTerms;
        search.distance = query.hebrewDistance;
        search.wholeWord = query.hebrewWholeWord;
    } else {
        search.textFile = query.englishText;
        search.terms = query.englishTerms;
        search.distance = query.englishDistance;
        search.matchCase = query.matchCase;
        search.wholeWord = query.englishWholeWord;
    }
    return search;
}

// Passes a worker's calls on to the search's client, and marks its language as no longer in
// progress as the final report begins: after that the worker touches nothing of the search.
class ConcordanceSearch::Relay : public ConcordanceClient {
public:
    Relay(BackgroundTask& task, std::atomic<int>& inProgress, ConcordanceClient& client)
        : task_(task), inProgress_(inProgress), client_(client) {}

    void OnTextResult(TextLanguage language, std::uint32_t letterNumber) override {
        client_.OnTextResult(language, letterNumber);
    }
    void OnTextSearchFinished(TextLanguage language) override {
        task_.BeginLastReport();
        inProgress_.store(0);
        client_.OnTextSearchFinished(language);
    }
    void OnTextSearchCancelled(TextLanguage language) override {
        task_.BeginLastReport();
        inProgress_.store(0);
        client_.OnTextSearchCancelled(language);
    }

private:
    BackgroundTask& task_;
    std::atomic<int>& inProgress_;
    ConcordanceClient& client_;
};

bool ConcordanceSearch::Start(const ConcordanceQuery& query) {
    if (!client_) {
        WriteDiagnostic("E_FAIL: ConcordanceSearch::Start - no client set");
        return false;
    }
    if (inProgress_[0].load() || inProgress_[1].load()) {
        WriteDiagnostic("E_FAIL: ConcordanceSearch::Start - search already in progress");
        return false;
    }
    if (query.englishTerms.empty() && query.hebrewTerms.empty()) {
        WriteDiagnostic("E_FAIL: ConcordanceSearch::Start - no terms given");
        return false;
    }
    // The last workers touch nothing of ours any more, but may still be inside their final
    // reports. A worker starting this search from inside its own gets it queued behind the
    // report; any other worker's report is about to return, and is waited for.
    for (BackgroundTask& task : tasks_)
        if (!task.OnWorkerThread())
            task.Wait();
    cancel.store(0);
    std::uint64_t total = 0;
    const bool has[2] = {!query.englishTerms.empty(), !query.hebrewTerms.empty()};
    for (int l = 0; l < 2; ++l) {
        progress[l].store(0, std::memory_order_relaxed);
        if (!has[l])
            continue;
        std::error_code error;
        const auto size =
            std::filesystem::file_size(l == 0 ? query.englishText : query.hebrewText, error);
        if (!error)
            total += size;
    }
    totalLength_.store(total);
    // English first, as the window starts them.
    for (int l = 0; l < 2; ++l) {
        if (!has[l])
            continue;
        const auto language = static_cast<TextLanguage>(l);
        inProgress_[l].store(1);
        BackgroundTask& task = tasks_[l];
        // A worker that throws (memory for its text, a client's notification) ends its
        // language as cut short: the results it reported are all there are.
        const bool started = task.Start(
            [this, &task, client = client_, search = LanguageSearchOf(query, language)] {
                Relay relay(task, inProgress_[search.language], *client);
                SweepLanguage(search, relay, cancel, progress[search.language]);
            },
            [this, &task, client = client_, language](const std::exception_ptr&) {
                Relay(task, inProgress_[language], *client).OnTextSearchCancelled(language);
            });
        if (!started) {
            // While the search is being destroyed, or with no thread to be had: the English
            // worker, if started, makes its report.
            inProgress_[l].store(0);
            WriteDiagnostic("E_FAIL: ConcordanceSearch::Start - the worker could not be started");
            return false;
        }
    }
    return true;
}

bool ConcordanceSearch::Wait() {
    for (BackgroundTask& task : tasks_)
        if (task.OnWorkerThread())
            return task.Wait(); // refused, with its diagnostic
    bool waited = true;
    for (BackgroundTask& task : tasks_)
        waited = task.Wait() && waited;
    return waited;
}

int ConcordanceSearch::Percent() const {
    const std::uint64_t totalLength = totalLength_.load();
    if (totalLength == 0)
        return 0;
    const std::uint64_t swept = std::uint64_t(progress[0].load(std::memory_order_relaxed)) +
                                progress[1].load(std::memory_order_relaxed);
    return static_cast<int>(std::min<std::uint64_t>(swept * 100 / totalLength, 100));
}

} // namespace tavlon
