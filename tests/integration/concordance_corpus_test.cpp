// The concordance on the real corpus: single terms and phrases, each checked against a plain
// scan of the text written out as letters and spaces.

#include "text_search/concordance_search.h"

#include "corpus/hebrew_letters.h"
#include "corpus/text_index.h"
#include "support/corpus_test.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>

namespace tavlon {
namespace {

class Collector : public ConcordanceClient {
public:
    void OnTextResult(TextLanguage, std::uint32_t letterNumber) override {
        offsets.push_back(letterNumber - 1);
    }
    void OnTextSearchFinished(TextLanguage) override { ++finished; }
    void OnTextSearchCancelled(TextLanguage) override { ++cancelled; }

    std::vector<std::uint32_t> offsets;
    int finished = 0, cancelled = 0;
};

// A text written out as characters with one space before each word, and the stream offset
// of every character that is not such a space.
struct Spelled {
    std::string text;
    std::vector<std::uint32_t> offsetOf;
};

Spelled Spell(const std::string& stream, bool hebrew) {
    Spelled out;
    for (std::uint32_t i = 0; i < stream.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(stream[i]);
        if (b & 0x80) {
            out.text += ' ';
            out.offsetOf.push_back(UINT32_MAX);
        }
        out.text += static_cast<char>(hebrew ? (b | 0xC0) : (b & 0x7F));
        out.offsetOf.push_back(i);
    }
    return out;
}

// Where the written-out term stands: at a word start only (English, match case), or anywhere
// with its first letter in either case (English, any case, a term of small letters), or
// anywhere (Hebrew).
enum class Where { kWordStart, kAnyCase, kAnywhere };

std::vector<std::uint32_t> PlainScan(const Spelled& s, const std::string& term, Where where) {
    std::vector<std::uint32_t> found;
    const std::string rest = term.substr(1);
    for (std::size_t p = s.text.find(rest, 1); p != std::string::npos;
         p = s.text.find(rest, p + 1)) {
        const std::size_t j = p - 1;
        if (s.offsetOf[j] == UINT32_MAX)
            continue;
        const char first = s.text[j];
        const bool ok =
            where == Where::kAnyCase
                ? std::tolower(static_cast<unsigned char>(first)) == term[0]
                : first == term[0] && (where == Where::kAnywhere || j == 0 || s.text[j - 1] == ' ');
        if (ok)
            found.push_back(s.offsetOf[j]);
    }
    return found;
}

std::size_t VerseCount(VerseIndex& index, const std::vector<std::uint32_t>& offsets) {
    std::set<std::uint32_t> verses;
    for (std::uint32_t offset : offsets)
        verses.insert(index.FindRecord(offset + 1));
    return verses.size();
}

using ConcordanceCorpus = test::CorpusTest;

TEST_F(ConcordanceCorpus, TermsFoundAsAPlainScanFindsThem) {
    const auto home = Corpus();
    const Spelled english = Spell(test::ReadFileBytes(home / "Bible.dat"), false);
    const Spelled hebrew = Spell(test::ReadFileBytes(home / "Tanach.dat"), true);
    VerseIndex englishIndex, hebrewIndex;
    ASSERT_TRUE(englishIndex.Open(home / "Bible.idx"));
    ASSERT_TRUE(hebrewIndex.Open(home / "Tanach.idx"));

    struct Case {
        TextLanguage language;
        std::string typed; // the term as the user enters it
        bool matchCase;
        std::string spelled; // the same term written out as the scan looks for it
        Where where;
        std::size_t known = 0; // a published count, where there is one
    } cases[] = {
        {kEnglishText, "LORD", true, "LORD", Where::kWordStart},
        {kEnglishText, "Moses", true, "Moses", Where::kWordStart},
        {kEnglishText, "In the beginning", true, "In the beginning", Where::kWordStart},
        // The apostrophe parts the term: "the", "LORD", "s": found in "the LORD said", never
        // in "the LORD's".
        {kEnglishText, "the LORD's", true, "the LORD s", Where::kWordStart},
        {kEnglishText, "lord", false, "lord", Where::kAnyCase},
        {kEnglishText, "jerusalem", false, "jerusalem", Where::kAnyCase},
        // YHWH (6,828 times in the Leningrad Codex, prefixed forms included), Moses, "in the
        // beginning created", and Elohim typed with its final mem.
        {kHebrewText, "\xE9\xE4\xE5\xE4", false, "\xE9\xE4\xE5\xE4", Where::kAnywhere, 6828},
        {kHebrewText, "\xEE\xF9\xE4", false, "\xEE\xF9\xE4", Where::kAnywhere},
        {kHebrewText, "\xE1\xF8\xE0\xF9\xE9\xFA \xE1\xF8\xE0", false,
         "\xE1\xF8\xE0\xF9\xE9\xFA \xE1\xF8\xE0", Where::kAnywhere},
        {kHebrewText, "\xE0\xEC\xE4\xE9\xED", false, "\xE0\xEC\xE4\xE9\xEE", Where::kAnywhere},
    };
    for (const Case& c : cases) {
        const bool isHebrew = c.language == kHebrewText;
        LanguageSearch search;
        search.language = c.language;
        search.textFile = home / (isHebrew ? "Tanach.dat" : "Bible.dat");
        search.terms = {c.typed};
        search.matchCase = c.matchCase;
        Collector client;
        std::atomic<int> cancel{0};
        std::atomic<std::uint32_t> progress{0};
        SweepLanguage(search, client, cancel, progress);

        const std::vector<std::uint32_t> expected =
            PlainScan(isHebrew ? hebrew : english, c.spelled, c.where);
        VerseIndex& index = isHebrew ? hebrewIndex : englishIndex;
        EXPECT_EQ(client.offsets, expected) << c.spelled;
        EXPECT_EQ(VerseCount(index, client.offsets), VerseCount(index, expected)) << c.spelled;
        EXPECT_EQ(client.finished, 1);
        EXPECT_GT(expected.size(), 0u) << c.spelled << ": the scan found nothing to compare";
        if (c.known != 0) {
            EXPECT_EQ(client.offsets.size(), c.known);
        }
        std::printf("  %-12s %-20s %6zu results in %5zu verses\n", isHebrew ? "Hebrew" : "English",
                    (isHebrew ? HebrewToUtf8(c.typed) : c.typed).c_str(), client.offsets.size(),
                    VerseCount(index, client.offsets));
    }
}

} // namespace
} // namespace tavlon
