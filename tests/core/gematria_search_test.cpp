// The gematria search engine on a small corpus and on the real text: the finds, their texts
// and locations, the last units, cancelling and refused starts.

#include "gematria/gematria_search.h"

#include "base/binary_io.h"
#include "corpus/corpus_files.h"
#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "gematria/gematria_find.h"
#include "gematria/gematria_methods.h"
#include "support/corpus_test.h"
#include "support/mini_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tavlon {
namespace {

// One OnFound report as received: the position, the text as the engine drew it (tests compare it
// with ReverseString of the letters in reading order), and the unit searched.
struct Found {
    std::uint32_t position;
    std::string drawn;
    GematriaUnit unit;
};

// Gathers finds from the worker thread under a mutex and lets the test thread block in WaitDone
// until OnDone stores a code. Tests read finds and code directly once WaitDone has returned.
class Collector : public GematriaSearchClient {
public:
    void OnFound(std::uint32_t position, const std::string& text, GematriaUnit unit) override {
        {
            // The lock is dropped before onFound runs, so a hook that blocks, as in
            // RefusedStartsChangeNothing, does not hold the mutex that OnDone and WaitDone need.
            std::lock_guard lock(mutex_);
            finds.push_back({position, text, unit});
        }
        if (onFound)
            onFound();
    }
    void OnDone(int doneCode) override {
        std::lock_guard lock(mutex_);
        code = doneCode;
        done_.notify_all();
    }
    int WaitDone() {
        std::unique_lock lock(mutex_);
        // The predicate also covers OnDone having run before WaitDone started, since code is then
        // already set.
        done_.wait(lock, [&] { return code >= 0; });
        return code;
    }

    std::vector<Found> finds;
    // -1 means not done yet; WaitDone takes any value of zero or above as the end, so it relies on
    // every done code being non-negative.
    int code = -1;
    std::function<void()> onFound; // runs on the worker, after the find is kept

private:
    std::mutex mutex_;
    std::condition_variable done_;
};

struct Outcome {
    int code;
    std::vector<Found> finds;
};

// Runs one search to its end: Run must accept, the code comes from OnDone, and search.Wait is
// called before returning so the worker is finished before search and client go out of scope.
Outcome Search(const std::filesystem::path& dat, int target, int method, GematriaUnit unit) {
    CGematriaSearch search(dat);
    Collector client;
    search.SetClient(&client);
    EXPECT_TRUE(search.Run(target, method, unit));
    const int code = client.WaitDone();
    search.Wait();
    return {code, client.finds};
}

std::string Keys(const char* keys) {
    return KeyboardToHebrew(keys);
}

class GematriaSearchMini : public ::testing::Test {
protected:
    void SetUp() override {
        // Verse 1: crtah, crt (6 + 3 letters); verse 2: vtrm vh,v (4 + 4); verse 3 (another
        // book): utkv anu, nkfho (4 + 4 + 5), ending the text with a mem.
        test::WriteMiniCorpus(dir_.Path(), test::SampleVerses());
        // The mini corpus's index turns reported positions into book, chapter and verse for
        // GematriaFindLocation.
        EXPECT_TRUE(index_.Open(dir_ / kTanachIdx));
    }
    std::filesystem::path Dat() const { return dir_ / kTanachDat; }

    test::TempDir dir_;
    VerseIndex index_;
};

TEST_F(GematriaSearchMini, WordFindsTheirTextsAndLocations) {
    // Bet-resh-aleph is 203; the last word of the text, mem-lamed-kaf-yud-mem, is 140.
    Outcome out = Search(Dat(), 203, kGematriaAbsolute, GematriaUnit::kWords);
    EXPECT_EQ(out.code, kGematriaHasFinds);
    ASSERT_EQ(out.finds.size(), 1u);
    // Verse 1's first word fills bytes 0 to 5, so the second word, the only one worth 203, starts
    // at 6; its LetterNumber is that position plus one, 7, which also ends the location text.
    EXPECT_EQ(out.finds[0].position, 6u);
    EXPECT_EQ(out.finds[0].drawn, ReverseString(Keys("crt")));
    EXPECT_EQ(out.finds[0].unit, GematriaUnit::kWords);
    const GematriaFind find =
        MakeGematriaFind(out.finds[0].position, out.finds[0].drawn, out.finds[0].unit);
    EXPECT_EQ(find.text, Keys("crt"));
    EXPECT_EQ(GematriaFindLocation(index_, find), " 1:  1:  1:7");
    EXPECT_EQ(find.LetterNumber(), 7u);
    EXPECT_FALSE(find.MarksVerse());

    out = Search(Dat(), 140, kGematriaAbsolute, GematriaUnit::kWords);
    ASSERT_EQ(out.finds.size(), 1u);
    // 6 + 3 letters of verse 1 and 4 + 4 of verse 2 reach 17, and verse 3's first two words 4 + 4
    // more, so its last word starts at 25 and runs to the end of the text.
    EXPECT_EQ(out.finds[0].position, 25u);
    EXPECT_EQ(out.finds[0].drawn, ReverseString(Keys("nkfho"))); // final mem drawn first

    out = Search(Dat(), 7, kGematriaAbsolute, GematriaUnit::kWords);
    // No word sums to 7, so OnFound is never called and the done code tells no finds apart from
    // finds.
    EXPECT_EQ(out.code, kGematriaNoFinds);
    EXPECT_TRUE(out.finds.empty());
}

TEST_F(GematriaSearchMini, VerseFindsTheirTextsAndLocations) {
    // Verse 2: he-aleph-resh-tsadi he-yud-tav-he, 716, found at its first letter + 1.
    Outcome out = Search(Dat(), 716, kGematriaAbsolute, GematriaUnit::kVerses);
    ASSERT_EQ(out.finds.size(), 1u);
    // Verse 2 begins at byte 9, after verse 1's nine letters; verse finds are reported at their
    // first letter plus one, so 10, and FirstLetter turns that back into 9.
    EXPECT_EQ(out.finds[0].position, 10u);
    // A blank before each word, final tsadi at its word's end.
    EXPECT_EQ(out.finds[0].drawn, ReverseString(Keys(" vtr. vh,v")));
    GematriaFind find =
        MakeGematriaFind(out.finds[0].position, out.finds[0].drawn, out.finds[0].unit);
    EXPECT_EQ(GematriaFindLocation(index_, find), " 1:  1:  2");
    EXPECT_EQ(find.FirstLetter(), 9u);
    EXPECT_EQ(find.LetterNumber(), 10u);
    EXPECT_TRUE(find.MarksVerse());

    // The last verse: its last letter ends the text and still takes its final form.
    const int last = GematriaValue(Keys("utkv anu, nkfho"), kGematriaAbsolute);
    out = Search(Dat(), last, kGematriaAbsolute, GematriaUnit::kVerses);
    ASSERT_EQ(out.finds.size(), 1u);
    // Verse 3 starts at 9 + 8 = 17 and is reported at 18.
    EXPECT_EQ(out.finds[0].position, 18u);
    EXPECT_EQ(out.finds[0].drawn, ReverseString(Keys(" utkv anu, nkfho")));
    find = MakeGematriaFind(out.finds[0].position, out.finds[0].drawn, out.finds[0].unit);
    EXPECT_EQ(GematriaFindLocation(index_, find), " 2:  1:  1");
}

// Verse 1 has six letters, so the one-letter verse 2 sits at byte 6 and is reported at 7, which is
// where verse 3 begins; the location must still name verse 2.
TEST_F(GematriaSearchMini, AVerseOfOneLetterIsLocatedAtItsOwnVerse) {
    test::TempDir dir;
    test::WriteMiniCorpus(dir.Path(),
                          {{1, 1, 1, "crtah,", "a"}, {1, 1, 2, "t", "b"}, {1, 1, 3, "crt", "c"}});
    VerseIndex index;
    ASSERT_TRUE(index.Open(dir / kTanachIdx));
    const Outcome out = Search(dir / kTanachDat, 1, kGematriaAbsolute, GematriaUnit::kVerses);
    ASSERT_EQ(out.finds.size(), 1u);
    const GematriaFind find =
        MakeGematriaFind(out.finds[0].position, out.finds[0].drawn, out.finds[0].unit);
    EXPECT_EQ(GematriaFindLocation(index, find), " 1:  1:  2");
}

TEST_F(GematriaSearchMini, FindsSortByPositionOrByText) {
    std::vector<GematriaFind> finds = {
        {30, Keys("ct"), GematriaUnit::kWords},
        {2, Keys("tc"), GematriaUnit::kWords},
        {11, Keys(" t"), GematriaUnit::kWords},
    };
    // Key 1 sorts by text, where a leading blank comes before any letter; key 0 sorts by position.
    SortGematriaFinds(finds, 1);
    EXPECT_EQ(finds[0].position, 11u); // a blank before any letter
    EXPECT_EQ(finds[1].position, 2u);
    SortGematriaFinds(finds, 0);
    EXPECT_EQ(finds[0].position, 2u);
    EXPECT_EQ(finds[2].position, 30u);
}

TEST_F(GematriaSearchMini, RefusedStartsChangeNothing) {
    CGematriaSearch search(Dat());
    // With no client set, Run refuses and nothing starts.
    EXPECT_FALSE(search.Run(203, kGematriaAbsolute, GematriaUnit::kWords)); // no client

    // A search held inside its first find: a second start is refused, and the cancel asked
    // for before it still stops the running search.
    Collector client;
    std::mutex gate;
    std::unique_lock hold(gate);
    std::atomic<bool> entered{false};
    // The test holds gate, so this hook blocks the worker inside its first find until hold is
    // unlocked.
    client.onFound = [&] {
        entered.store(true);
        std::lock_guard wait(gate);
    };
    search.SetClient(&client);
    ASSERT_TRUE(search.Run(203, kGematriaAbsolute, GematriaUnit::kWords));
    // Also stops if the search ends without entering the hook, so the assert below fails instead
    // of the loop spinning forever.
    while (!entered.load() && search.inProgress.load())
        std::this_thread::yield();
    ASSERT_TRUE(entered.load());
    search.cancel.store(1);
    // The refused Run must leave cancel as it was, as checked next, so the running search still
    // sees it once released and ends cancelled.
    EXPECT_FALSE(search.Run(203, kGematriaAbsolute, GematriaUnit::kWords));
    EXPECT_EQ(search.cancel.load(), 1);
    hold.unlock();
    EXPECT_EQ(client.WaitDone(), kGematriaCancelled);
    // Read right after WaitDone, so the engine must clear inProgress before it calls OnDone.
    EXPECT_EQ(search.inProgress.load(), 0);
}

// The first OnDone starts the second search from the worker's own callback; the chain yields the
// word find at 6 and then the verse find at 10.
TEST_F(GematriaSearchMini, ANewSearchStartsFromInsideOnDone) {
    // The window may start the next search while it handles the end of the last one.
    class Chaining : public GematriaSearchClient {
    public:
        explicit Chaining(CGematriaSearch& search) : search_(search) {}
        void OnFound(std::uint32_t position, const std::string&, GematriaUnit) override {
            positions.push_back(position);
        }
        void OnDone(int code) override {
            std::lock_guard lock(mutex_);
            codes.push_back(code);
            // Only on the first code, so exactly two searches run.
            if (codes.size() == 1)
                started = search_.Run(716, kGematriaAbsolute, GematriaUnit::kVerses);
            done_.notify_all();
        }
        void WaitFor(std::size_t n) {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return codes.size() >= n; });
        }
        std::vector<std::uint32_t> positions;
        std::vector<int> codes;
        bool started = false;

    private:
        CGematriaSearch& search_;
        std::mutex mutex_;
        std::condition_variable done_;
    };
    CGematriaSearch search(Dat());
    Chaining client(search);
    search.SetClient(&client);
    ASSERT_TRUE(search.Run(203, kGematriaAbsolute, GematriaUnit::kWords));
    // WaitFor(2) sees both codes, and Wait then lets the second worker finish before the locals
    // are destroyed.
    client.WaitFor(2);
    search.Wait();
    EXPECT_TRUE(client.started);
    EXPECT_EQ(client.codes, (std::vector<int>{kGematriaHasFinds, kGematriaHasFinds}));
    EXPECT_EQ(client.positions, (std::vector<std::uint32_t>{6, 10}));
}

// A text that cannot be read must end with kGematriaFailed, not kGematriaNoFinds.
TEST_F(GematriaSearchMini, UnreadableTextIsAFailureNotAnEmptyResult) {
    const Outcome out = Search(dir_ / "missing.dat", 26, kGematriaAbsolute, GematriaUnit::kWords);
    EXPECT_EQ(out.code, kGematriaFailed);
}

class GematriaSearchCorpus : public test::CorpusTest {
protected:
    void SetUpCorpus() override {
        home_ = Corpus();
        ASSERT_TRUE(ReadWholeFile(home_ / kTanachDat, bytes_));
        ASSERT_TRUE(index_.Open(home_ / kTanachIdx));
    }
    std::filesystem::path Dat() const { return home_ / kTanachDat; }
    // Bytes are read as unsigned so the start flags can be tested with the bit masks.
    std::uint8_t At(std::uint32_t p) const { return static_cast<std::uint8_t>(bytes_[p]); }

    std::filesystem::path home_;
    std::string bytes_;
    VerseIndex index_;
};

TEST_F(GematriaSearchCorpus, TwentySixFindsTheDivineName) {
    const Outcome out = Search(Dat(), 26, kGematriaAbsolute, GematriaUnit::kWords);
    EXPECT_EQ(out.code, kGematriaHasFinds);
    const std::string name = ReverseString(Keys("hvuv")); // as drawn
    std::size_t names = 0;
    std::uint32_t previous = 0;
    for (const Found& f : out.finds) {
        names += f.drawn == name;
        ASSERT_EQ(GematriaValue(f.drawn, kGematriaAbsolute), 26);
        // Positions must rise strictly in text order; position 0 is let through because previous
        // starts at 0.
        ASSERT_TRUE(f.position == 0 || f.position > previous) << "text order";
        ASSERT_TRUE(At(f.position) & kWordStartBit);
        previous = f.position;
    }
    EXPECT_GT(names, 5000u);
    EXPECT_LT(names, out.finds.size()); // other words are worth 26 too
    // The name first stands in Genesis 2:4.
    for (const Found& f : out.finds)
        if (f.drawn == name) {
            const GematriaFind find = MakeGematriaFind(f.position, f.drawn, f.unit);
            EXPECT_EQ(GematriaFindLocation(index_, find).substr(0, 11), " 1:  2:  4:");
            break;
        }
}

// The last word starts at the last byte with the word start bit, found by stepping back from the
// end; the last verse start comes from the index. For each method both are valued from the stream
// and must be the last find of their search.
TEST_F(GematriaSearchCorpus, TheLastWordAndTheLastVerseAreFound) {
    const auto length = static_cast<std::uint32_t>(bytes_.size());
    std::uint32_t lastWord = length - 1;
    while (!(At(lastWord) & kWordStartBit))
        --lastWord;
    const auto lastVerse = static_cast<std::uint32_t>(index_.VerseStartOffset(index_.Count() - 1));
    for (int method = 0; method < kGematriaMethodCount; ++method) {
        std::string word, verse;
        for (std::uint32_t p = lastWord; p < length; ++p)
            word.push_back(static_cast<char>(StreamByteToHebrew(At(p))));
        for (std::uint32_t p = lastVerse; p < length; ++p)
            verse.push_back(static_cast<char>(StreamByteToHebrew(At(p))));

        Outcome out = Search(Dat(), GematriaValue(word, method), method, GematriaUnit::kWords);
        ASSERT_FALSE(out.finds.empty()) << method;
        EXPECT_EQ(out.finds.back().position, lastWord) << method;

        out = Search(Dat(), GematriaValue(verse, method), method, GematriaUnit::kVerses);
        ASSERT_FALSE(out.finds.empty()) << method;
        const Found& f = out.finds.back();
        // Verse finds are reported one past their first letter.
        EXPECT_EQ(f.position, lastVerse + 1) << method;
        const GematriaFind find = MakeGematriaFind(f.position, f.drawn, f.unit);
        EXPECT_EQ(GematriaFindLocation(index_, find), "39: 36: 23");
        EXPECT_EQ(find.text[0], ' ');
        // find.text begins with a blank and may use final letter forms; folded, it must equal the
        // stream's letters.
        EXPECT_EQ(FoldFinals(find.text), verse);
    }
}

TEST_F(GematriaSearchCorpus, CancelStopsAndKeepsTheFinds) {
    const Outcome all = Search(Dat(), 26, kGematriaAbsolute, GematriaUnit::kWords);
    CGematriaSearch search(Dat());
    Collector client;
    // Cancels during the first find, so the engine must report nothing after it.
    client.onFound = [&] { search.cancel.store(1); };
    search.SetClient(&client);
    ASSERT_TRUE(search.Run(26, kGematriaAbsolute, GematriaUnit::kWords));
    EXPECT_EQ(client.WaitDone(), kGematriaCancelled);
    search.Wait();
    // Nothing is reported after the find during which the cancel came.
    ASSERT_EQ(client.finds.size(), 1u);
    EXPECT_GT(all.finds.size(), 1u);
    EXPECT_EQ(client.finds[0].position, all.finds[0].position);
    // A finished search leaves progressDone at total minus one, as the next test checks, so this
    // shows the scan stopped early.
    EXPECT_LT(search.progressDone.load(), search.progressTotal.load() - 1);
}

TEST_F(GematriaSearchCorpus, ProgressCoversTheText) {
    CGematriaSearch search(Dat());
    Collector client;
    search.SetClient(&client);
    // Genesis 1:1 is worth 2701.
    ASSERT_TRUE(search.Run(2701, kGematriaAbsolute, GematriaUnit::kVerses));
    EXPECT_EQ(client.WaitDone(), kGematriaHasFinds);
    // Genesis 1:1 starts at byte 0 and is reported at 1.
    EXPECT_EQ(client.finds.at(0).position, 1u);
    EXPECT_EQ(search.progressTotal.load(), bytes_.size());
    EXPECT_EQ(search.progressDone.load(), bytes_.size() - 1);
    EXPECT_EQ(search.inProgress.load(), 0);
    // The engine runs again once the last search has ended: bereshit is 913.
    Collector again;
    // The same engine takes a new client and runs again after the last search has ended.
    search.SetClient(&again);
    ASSERT_TRUE(search.Run(913, kGematriaAbsolute, GematriaUnit::kWords));
    EXPECT_EQ(again.WaitDone(), kGematriaHasFinds);
    EXPECT_EQ(again.finds.at(0).position, 0u);
}

} // namespace
} // namespace tavlon
