/*
 * Test helpers for the letter-skip search. ElsText writes a given letter string as a small
 * Tanach.dat and Tanach.idx pair in a temporary folder, with a verse record every 50 letters.
 * WaitingClient collects the engine's callbacks and lets a test block until the search reports
 * that it is done. OracleOccurrences finds every occurrence by brute force, in the order the tests
 * compare against. SearchGenesis runs the real engine on the Genesis range of a corpus so its
 * output can be checked against the oracle.
 */
#include "support/els_fixture.h"

#include "corpus/hebrew_letters.h"
#include "corpus/verse_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <tuple>

namespace tavlon::test {

// Each letter is cut to its low six bits. A record closes every 50 letters and at the end: i = 49
// gives {50, 1, 1, 1}, i = 99 gives {100, 1, 1, 2}, and the last field runs 1..10 within each 500
// letters.
ElsText::ElsText(const std::string& letters) : letters_(letters) {
    std::string dat;
    std::vector<VerseRecord> records;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        dat.push_back(static_cast<char>(static_cast<std::uint8_t>(letters[i]) & 0x3F));
        if ((i + 1) % 50 == 0 || i + 1 == letters.size())
            records.push_back({static_cast<std::uint32_t>(i + 1), 1,
                               static_cast<std::uint8_t>(1 + i / 500),
                               static_cast<std::uint8_t>(1 + (i / 50) % 10)});
    }
    dir_.Write("Tanach.dat", dat);
    dir_.Write("Tanach.idx", EncodeVerseRecords(records));
    EXPECT_TRUE(index_.Open(dir_ / "Tanach.idx"));
}

void WaitingClient::OnResult(const ElsResult& result) {
    results.push_back(result);
}
void WaitingClient::OnWordsScanned() {
    ++wordsScanned;
}
// The engine's inProgress flag is read under the lock at the moment of completion, and code_ is
// set under the same lock that Wait reads it with.
void WaitingClient::OnSearchDone(int code) {
    std::lock_guard lock(mutex_);
    if (engine)
        inProgressAtDone = engine->inProgress.load();
    code_ = code;
    done_.notify_all();
}
// Resets the code to -1 after reading it, so a second Wait blocks until the next OnSearchDone; a
// negative code never ends the wait.
int WaitingClient::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return code_ >= 0; });
    const int code = code_;
    code_ = -1;
    return code;
}

namespace {
// The anchor pair: the adjacent letters of the word whose counts in the range multiply to
// the least (the first such pair).
int AnchorFirst(const std::string& text, const std::string& word, std::uint32_t rangeStart,
                std::uint32_t end) {
    // Counts c over the inclusive range text[rangeStart..end].
    auto count = [&](char c) {
        return std::uint64_t(std::count(text.begin() + rangeStart, text.begin() + end + 1, c));
    };
    int first = 0;
    std::uint64_t best = UINT64_MAX;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::uint64_t product = count(word[i - 1]) * count(word[i]);
        // Strict < keeps the earliest pair on ties. With counts a = 10, b = 2 and c = 3, the word
        // "abc" gives products 20 and 6, so first = 1.
        if (product < best) {
            best = product;
            first = static_cast<int>(i - 1);
        }
    }
    return first;
}
} // namespace

std::vector<Occurrence> OracleOccurrences(const std::string& text, const std::string& word,
                                          std::uint32_t lo, std::uint32_t hi,
                                          std::uint32_t rangeStart, std::uint32_t end,
                                          bool backward, std::uint32_t colour, bool cyclic) {
    // The anchor is chosen on the forward word; in the reversed word the same pair starts at size
    // - first - 2, so size 4 with first 1 gives 1.
    const int forwardFirst = AnchorFirst(text, word, rangeStart, end);
    // When cyclic, an occurrence may run past end up to the text's last letter; otherwise it must
    // finish by end.
    const std::uint64_t lastLetter =
        cyclic && !text.empty() ? std::max<std::uint64_t>(end, text.size() - 1) : end;
    struct Found {
        std::uint64_t anchor;
        std::uint32_t skip;
        int pass;
        Occurrence o;
    };
    std::vector<Found> found;
    const std::string reversed(word.rbegin(), word.rend());
    // A word that reads the same reversed is searched once, so no occurrence is listed twice.
    const int passes = backward && reversed != word ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const std::string& w = pass == 0 ? word : reversed;
        const int first =
            pass == 0 ? forwardFirst : static_cast<int>(word.size()) - forwardFirst - 2;
        for (std::uint64_t start = rangeStart; start <= end; ++start) {
            for (std::uint64_t skip = lo; skip <= hi; ++skip) {
                const std::uint64_t last = start + (w.size() - 1) * skip;
                // Skips rise, so once one overruns, every larger skip does too.
                if (last > lastLetter)
                    break;
                bool match = true;
                for (std::size_t k = 0; match && k < w.size(); ++k)
                    match = text[start + k * skip] == w[k];
                if (match)
                    found.push_back(
                        {start + first * skip,
                         static_cast<std::uint32_t>(skip),
                         pass,
                         {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(skip),
                          static_cast<std::uint32_t>(pass), static_cast<std::uint32_t>(w.size()),
                          colour}});
            }
        }
    }
    // Sorting is by direction, then by the anchor letter's position (start + first * skip), then
    // by skip.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.pass, a.anchor, a.skip) < std::tie(b.pass, b.anchor, b.skip);
    });
    std::vector<Occurrence> out;
    for (const Found& f : found)
        out.push_back(f.o);
    return out;
}

// Fixes the range to Genesis with negative skips on. It returns empty if set-up or Run fails, and
// reads Occurrences(0) only after the client reports done.
std::vector<Occurrence> SearchGenesis(const std::string& keys, int lo, int hi,
                                      const std::filesystem::path& corpusDir) {
    VerseIndex index;
    EXPECT_TRUE(index.Open(corpusDir / "Tanach.idx"));
    WaitingClient client;
    CWordSearch search;
    search.SetClient(&client);
    SearchParams params;
    params.rangeStart = 0;
    params.rangeEnd = 78068; // Genesis
    params.negativeSkips = 1;
    params.locator = &index;
    params.fileId = std::string(1, '_'); // not = "_": GCC 12 warns falsely (-Wrestrict)
    params.maxWidth = params.maxHeight = 10;
    if (!search.SetSearchParam(corpusDir / "Tanach.dat", params))
        return {};
    SearchWord word;
    word.word = KeyboardToHebrew(keys);
    word.firstSkip = lo;
    word.lastSkip = hi;
    search.AddWord(word);
    if (!search.Run())
        return {};
    client.Wait();
    return search.Occurrences(0);
}

// The same seed always gives the same string; the alphabet must not be empty.
std::string RandomLetters(std::size_t n, const std::string& alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s(n, ' ');
    for (char& c : s)
        c = alphabet[pick(rng)];
    return s;
}

} // namespace tavlon::test
