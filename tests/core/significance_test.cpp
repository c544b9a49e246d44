// The significance test: control texts that are true permutations of the searched range and
// can be made again from (seed, index) alone, and runs whose parts merge into the whole run.

#include "significance/control_text.h"
#include "significance/significance_file.h"
#include "significance/significance_run.h"

#include "corpus/book_tables.h"
#include "corpus/hebrew_letters.h"
#include "support/corpus_test.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace tavlon {
namespace {

using test::ElsText;

// A stored Hebrew text: letter codes 1..22, a word start every 2 to 6 letters and a verse
// start on every eighth word.
StoredText FlaggedText(std::size_t n) {
    // Seed 5 is fixed, so each call with the same n yields the same bytes, and the tests below
    // depend on that. Each byte is a letter code with the word and verse flags OR'd on top of it.
    std::mt19937 random(5);
    StoredText text;
    int words = 0;
    std::size_t nextWord = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo gives 0..21 and the +1 shifts it to 1..22, so no letter code is 0.
        auto b = static_cast<std::uint8_t>(1 + random() % 22);
        // nextWord starts at 0, so position 0 is a word start, and because words is 0 there it is
        // also a verse start.
        if (i == nextWord) {
            b |= kWordStartBit;
            // The post-increment tests the count before this word, so words 0, 8, 16 and so on get
            // the verse bit. Every verse start is therefore also a word start.
            if (words++ % 8 == 0)
                b |= kVerseStartBit;
            // The gap to the next word start is 2..6, so two adjacent bytes are never both word
            // starts.
            nextWord += 2 + random() % 5;
        }
        text.bytes.push_back(b);
    }
    return text;
}

// The pieces of bytes[first..last] that begin at first or at a flag.
std::multiset<std::vector<std::uint8_t>> Units(const std::vector<std::uint8_t>& bytes,
                                               std::uint32_t first, std::uint32_t last,
                                               std::uint8_t flag) {
    // A piece begins at first even without a flag there, so a partial leading unit counts as a
    // unit. Each later piece begins at a flagged byte. The multiset ignores order but keeps
    // duplicates.
    std::multiset<std::vector<std::uint8_t>> units;
    std::vector<std::uint8_t> unit;
    for (std::uint32_t p = first; p <= last; ++p) {
        if (p > first && (bytes[p] & flag)) {
            units.insert(unit);
            unit.clear();
        }
        unit.push_back(bytes[p]);
    }
    // The last piece is only closed after the loop. A one-byte range such as first == last gives a
    // single one-byte unit.
    units.insert(unit);
    return units;
}

TEST(SignificanceControl, EachKindPermutesTheRangeOnly) {
    const StoredText base = FlaggedText(900);
    // Both ends inside a word, whose pieces must stay where they are.
    std::uint32_t first = 137, last = 700;
    // This moves first off a word start, so the range opens inside a word. Word starts are at
    // least two apart, so this loop and the next each step at most once.
    while (base.bytes[first] & kWordStartBit)
        ++first;
    // This keeps the byte after last from being a word start, so the last word runs past the
    // range. Since verse starts are word starts, the last verse is cut too.
    while (base.bytes[last + 1] & kWordStartBit)
        ++last;
    for (ControlKind kind : {ControlKind::kLetters, ControlKind::kWords, ControlKind::kVerses}) {
        SCOPED_TRACE(ControlKindName(kind));
        StoredText control = base;
        // MakeControl rewrites control in place with seed 42 and index 3, and returns whether it
        // could.
        ASSERT_TRUE(MakeControl(control, first, last, kind, 42, 3));
        const auto& a = base.bytes;
        const auto& b = control.bytes;
        // Bytes before first and after last must be untouched in every kind.
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + first, b.begin()));
        EXPECT_TRUE(std::equal(a.begin() + last + 1, a.end(), b.begin() + last + 1));
        EXPECT_NE(a, b);
        if (kind == ControlKind::kLetters) {
            std::multiset<std::uint8_t> before, after;
            for (std::uint32_t p = first; p <= last; ++p) {
                // For letters, only the low six bits move. The two flag bits stay at each
                // position, so word and verse boundaries keep their places.
                EXPECT_EQ(a[p] & 0xC0, b[p] & 0xC0) << "flags stay in place at " << p;
                before.insert(a[p] & 0x3F);
                after.insert(b[p] & 0x3F);
            }
            EXPECT_EQ(before, after);
        } else {
            const std::uint8_t flag = kind == ControlKind::kWords ? kWordStartBit : kVerseStartBit;
            // Word and verse controls move whole units, so the multiset of pieces is the same
            // before and after.
            EXPECT_EQ(Units(a, first, last, flag), Units(b, first, last, flag));
            // lead is the first flagged byte in the range and tail the last. The loops rely on at
            // least one flag lying inside the range, which this text's spacing gives.
            std::uint32_t lead = first, tail = last;
            while (!(a[lead] & flag))
                ++lead;
            while (!(a[tail] & flag))
                --tail;
            // The partial unit before lead is cut by the range start and must stay in place.
            EXPECT_TRUE(std::equal(a.begin() + first, a.begin() + lead, b.begin() + first));
            // The unit starting at tail runs past last (see the adjustment of last above), so it
            // is partial and must also stay.
            EXPECT_TRUE(std::equal(a.begin() + tail, a.begin() + last + 1, b.begin() + tail));
            // Every moved unit still starts with its flag, so the number of starts is kept.
            EXPECT_EQ(std::count_if(b.begin() + first, b.begin() + last + 1,
                                    [](std::uint8_t x) { return x & kWordStartBit; }),
                      std::count_if(a.begin() + first, a.begin() + last + 1,
                                    [](std::uint8_t x) { return x & kWordStartBit; }));
        }
        // The control depends on (seed, index) alone; another index gives another text.
        StoredText again = base;
        // The return value is not checked here because the same call already passed the ASSERT
        // above.
        MakeControl(again, first, last, kind, 42, 3);
        EXPECT_EQ(again.bytes, b);
        StoredText other = base;
        MakeControl(other, first, last, kind, 42, 4);
        EXPECT_NE(other.bytes, b);
    }
    // An imported text is marked by translate.
    StoredText imported = base;
    imported.translate = true;
    // Verse controls are refused for it, and the refusal must leave the bytes unchanged.
    EXPECT_FALSE(MakeControl(imported, first, last, ControlKind::kVerses, 42, 3));
    EXPECT_EQ(imported.bytes, base.bytes);
}

TEST(SignificanceControl, GeneratorIsFixedAcrossPlatforms) {
    // Runs made on different machines are merged: the stream must never depend on the
    // library or change between versions.
    ControlRandom random(2026, 7);
    // Seed 2026 and index 7 pin the first two outputs exactly, so any change to the generator's
    // arithmetic fails here.
    const std::uint64_t first = random.Next();
    const std::uint64_t second = random.Next();
    EXPECT_EQ(first, 9762718147800917020ull);
    EXPECT_EQ(second, 18033473666239925963ull);
    // Below(n) must stay under n from n = 1, where only 0 fits, up to n just past 2^63, where
    // rejection is heaviest.
    ControlRandom draws(1, 0);
    for (std::uint64_t n : {1ull, 2ull, 3ull, 1000ull, (1ull << 63) + 1})
        for (int i = 0; i < 50; ++i)
            EXPECT_LT(draws.Below(n), n);
}

// The draw as first written: 2^64 mod n draws thrown back, then a division.
std::uint64_t PlainBelow(ControlRandom& random, std::uint64_t n) {
    // n of 0 or 1 returns 0 without consuming a draw, so the stream position matches only if Below
    // does the same.
    if (n <= 1)
        return 0;
    const std::uint64_t max = UINT64_MAX;
    // extra is 2^64 mod n, computed without overflowing 64 bits. For n = 3, max % 3 is 0, so extra
    // is 1. For n = 4, max % 4 is 3, plus 1 is 4, and mod 4 is 0, so nothing is thrown back.
    const std::uint64_t extra = (max % n + 1) % n;
    for (;;) {
        const std::uint64_t x = random.Next();
        // The top extra values are rejected, leaving 2^64 − extra accepted values, a multiple of
        // n, so x % n is uniform. For n = 2^63 + 1, extra is 2^63 − 1, nearly half of all draws.
        if (extra == 0 || x <= max - extra)
            return x % n;
    }
}

// Below without division must return the same values and consume the same draws as PlainBelow. One
// divergence would shift every later draw.
TEST(SignificanceControl, DrawsWithoutDivisionAreThePlainDraws) {
    // Small n, powers of two (nothing thrown back), both sides of 2^32, and n past 2^63 where
    // almost half the draws are thrown back.
    std::vector<std::uint64_t> ns = {1, 2, 3, 5, 7, 64, 1000, 65535, 65536, 65537};
    // Each power of two is tested one below, at, and one above, where rejection counts change
    // sharply.
    for (std::uint64_t n : {1ull << 31, 1ull << 32, 1ull << 63})
        for (std::uint64_t d : {n - 1, n, n + 1})
            ns.push_back(d);
    for (std::uint64_t n : {(1ull << 63) + 3, ~0ull - 1, ~0ull})
        ns.push_back(n);
    std::mt19937_64 pick(4);
    // Shifting by 0..63 bits spreads widths across the whole range. The result can be 0 or 1,
    // which must also return 0 from both.
    for (int i = 0; i < 200; ++i)
        ns.push_back(pick() >> (pick() % 64));
    // The table answers only for n up to Limit(), so only those n also check the tabled draw.
    const ReciprocalTable table(70000);
    for (const std::uint64_t n : ns) {
        // All three generators share seed 9 and stream n, so they start identical and must stay in
        // step.
        ControlRandom plain(9, n), quick(9, n), tabled(9, n);
        for (int i = 0; i < 300; ++i) {
            const std::uint64_t expected = PlainBelow(plain, n);
            // ASSERT stops at the first mismatch, since every later draw would differ anyway.
            ASSERT_EQ(quick.Below(n), expected) << "n " << n << " draw " << i;
            if (n <= table.Limit()) {
                ASSERT_EQ(tabled.Below(n, table[n]), expected) << "n " << n << " draw " << i;
            }
        }
    }
}

TEST(SignificanceControl, ShufflesAreThoseOfEarlierVersions) {
    // Parts of a run made by another version of the program merge with this one's: the
    // controls must not change. Fingerprints of controls as the first version made them.
    StoredText text;
    // A closed-form text with no random source, so its bytes never change. Letters cycle through
    // 1..22, every fifth byte starts a word, and every 41st starts a verse.
    for (int i = 0; i < 3000; ++i)
        text.bytes.push_back(static_cast<std::uint8_t>((1 + (i * 7 + i / 13) % 22) |
                                                       (i % 5 == 0 ? kWordStartBit : 0) |
                                                       (i % 41 == 0 ? kVerseStartBit : 0)));
    const auto fingerprint = [](const std::vector<std::uint8_t>& bytes) {
        std::uint64_t h = 1469598103934665603ull; // FNV-1a
        for (const std::uint8_t b : bytes)
            h = (h ^ b) * 1099511628211ull;
        return h;
    };
    // 3000 covers the 2800 letters of the range 100..2899.
    const ReciprocalTable table(3000);
    const std::pair<ControlKind, std::uint64_t> expected[] = {
        {ControlKind::kLetters, 17605485905738132746ull},
        {ControlKind::kWords, 17945932992309552870ull},
        {ControlKind::kVerses, 15328265111501648038ull}};
    for (const auto& [kind, print] : expected) {
        // Each kind is run once without the reciprocal table and once with it, against one
        // fingerprint. The table may speed the draws but must not change them.
        for (const ReciprocalTable* with : {static_cast<const ReciprocalTable*>(nullptr), &table}) {
            StoredText control = text;
            // The return value is not checked because only the resulting bytes are compared.
            MakeControl(control, 100, 2899, kind, 2026, 5, with);
            EXPECT_EQ(fingerprint(control.bytes), print) << ControlKindName(kind);
        }
    }
    // The draws continue one stream across all n, so each expected value depends on every draw
    // before it.
    ControlRandom random(7, 1);
    std::vector<std::uint64_t> draws;
    for (std::uint64_t n :
         {2ull, 3ull, 1000ull, 1ull << 32, (1ull << 32) + 1, (1ull << 63) + 1, ~0ull})
        for (int i = 0; i < 3; ++i)
            draws.push_back(random.Below(n));
    EXPECT_EQ(draws, (std::vector<std::uint64_t>{0,
                                                 1,
                                                 1,
                                                 1,
                                                 2,
                                                 0,
                                                 153,
                                                 751,
                                                 170,
                                                 3288282880ull,
                                                 2244219782ull,
                                                 3048826357ull,
                                                 2714129094ull,
                                                 460764837ull,
                                                 2979087507ull,
                                                 1913927081870651429ull,
                                                 5205492355222420558ull,
                                                 6990137347980829125ull,
                                                 7825485120057386745ull,
                                                 9960518841285479743ull,
                                                 11404095344657265395ull}));
}

TEST(SignificanceControl, ShufflingCodedLettersEqualsCodingTheShuffledText) {
    // An arbitrary byte-to-code table. Its values fall in 0x21..0x7A, so coded bytes stay distinct
    // from the flag bits of the source.
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x21 + (i * 37) % 90);
    const ReciprocalTable reciprocals(500); // shorter than some ranges: they draw without it
    for (const bool translate : {false, true}) {
        StoredText base = FlaggedText(1200);
        base.translate = translate;
        // The top bit is kept and the low seven bits are scrambled, so flags survive while letter
        // codes fill 0..0x7F.
        if (translate) // an imported text's codes reach 0x7F
            for (std::uint8_t& b : base.bytes)
                b = static_cast<std::uint8_t>((b & 0x80) | ((b * 5) & 0x7F));
        // The whole text, a middle span, a two-letter range and a one-letter range, whose shuffle
        // can change nothing.
        for (const auto& [first, last] :
             {std::pair<std::uint32_t, std::uint32_t>{0, 1199}, {37, 480}, {600, 601}, {5, 5}}) {
            SCOPED_TRACE(testing::Message() << translate << " " << first << ".." << last);
            StoredText control = base;
            ASSERT_TRUE(MakeControl(control, first, last, ControlKind::kLetters, 77, 12));
            std::vector<std::uint8_t> expected(base.bytes.size()), coded(base.bytes.size());
            // expected codes the shuffled text. coded codes the original, and the next line
            // shuffles its coded range with the same seed 77 and index 12.
            CodeLetters(control, table.data(), 0, 1199, expected);
            CodeLetters(base, table.data(), 0, 1199, coded);
            // Equality requires ShuffleCodedLetters to draw exactly what MakeControl draws, in the
            // same order, with or without the table.
            ShuffleCodedLetters(coded.data() + first, last - first + 1, 77, 12, &reciprocals);
            EXPECT_EQ(coded, expected);
        }
    }
}

TEST(SignificanceRun, PartsAreEqualContiguousRanges) {
    // The boundaries are total·(part−1)/parts rounded down: 10·1/3 = 3 and 10·2/3 = 6, and the
    // last part ends at 10, taking the remainder.
    EXPECT_EQ(PartControls(10, 1, 3), std::make_pair(0, 3));
    EXPECT_EQ(PartControls(10, 2, 3), std::make_pair(3, 6));
    EXPECT_EQ(PartControls(10, 3, 3), std::make_pair(6, 10));
    // With 2 controls in 4 parts, part 1 spans 2·0/4 = 0 to 2·1/4 = 0, an empty range that is
    // still valid.
    EXPECT_EQ(PartControls(2, 1, 4), std::make_pair(0, 0));
    // Part 0, a part past parts, and zero parts are refused with an empty result.
    EXPECT_FALSE(PartControls(10, 0, 3));
    EXPECT_FALSE(PartControls(10, 4, 3));
    EXPECT_FALSE(PartControls(10, 1, 0));
}

TEST(SignificanceFile, ReadsBackWhatItWritesAndRefusesAnythingElse) {
    SignificanceResult part;
    part.kind = ControlKind::kWords;
    // All 64 bits set, a value a double cannot hold exactly, so the round trip checks that the
    // seed is carried as a whole integer.
    part.seed = 0xFFFFFFFFFFFFFFFFull; // the whole range of seeds survives the trip
    part.controls = 10;
    part.firstControl = 6;
    part.real = 13;
    // Four bests for controls 6..9 of 10: none, zero, a large value and 13. compacts has the same
    // length, one entry per control.
    part.bests = {BestMatrix{}, 0u, 1u << 20, 13u};
    part.compacts = {0, 7, 0, 1};
    part.threshold = 13;
    part.realCompact = 2;
    part.part = 3;
    part.parts = 5;
    // Text a JSON string must escape, and Hebrew as it is.
    part.subject = {"תורה (skips 1 to 20,000)", "A \"quoted\" \\ title\n", "forwards only"};
    // The kind that is encoded is kText, with the name of its control text.
    part.kind = ControlKind::kText;
    part.controlText = "Moby Dick";
    const std::string json = EncodeSignificanceJson(part);
    std::string error;
    const auto back = ParseSignificanceJson(json, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kind, part.kind);
    EXPECT_EQ(back->seed, part.seed);
    EXPECT_EQ(back->controls, part.controls);
    EXPECT_EQ(back->firstControl, part.firstControl);
    EXPECT_EQ(back->real, part.real);
    EXPECT_EQ(back->bests, part.bests);
    EXPECT_EQ(back->compacts, part.compacts);
    EXPECT_EQ(back->threshold, part.threshold);
    EXPECT_EQ(back->realCompact, part.realCompact);
    EXPECT_EQ(back->subject, part.subject);
    EXPECT_EQ(back->controlText, part.controlText);
    EXPECT_EQ(std::make_pair(back->part, back->parts), std::make_pair(3, 5));
    EXPECT_EQ(json.find("\"p\""), std::string::npos) << "a part has no p of its own";

    // A prefix shared by the refused inputs below: three controls starting at 0, with a null real
    // and threshold, so each case differs only in its tail.
    const std::string head =
        R"({"kind":"letters","seed":1,"controls":3,"first":0,"real":null,"threshold":null,)"
        R"("realCompact":0,)";
    // Also refused are empty input, an array in place of an object, half a document, two documents
    // back to back, a number past 2^64 − 1, a string for bests, and the unknown kind "lines". The
    // deep nesting must be refused rather than recursed into.
    for (const std::string& bad : std::vector<std::string>{
             std::string(), std::string("[]"), json.substr(0, json.size() / 2), json + json,
             head + R"("bests":[1,2,3,4]})", // more controls than the run has
             head + R"("bests":[1,-2]})",    // not a whole number
             head + R"("bests":[99999999999999999999]})", head + R"("bests":"x"})",
             R"({"kind":"letters","seed":1,"controls":3,"first":0,"bests":[]})", // no real
             R"({"kind":"lines","seed":1,"controls":3,"first":0,"real":1,"bests":[]})",
             head + R"("x":)" + std::string(1000000, '['), // nested past any stack
         })
        EXPECT_FALSE(ParseSignificanceJson(bad, &error)) << bad;
    // An unknown key is skipped whatever it holds, including a fraction, an escaped quote or null.
    // A null best is accepted when compacts matches bests in length.
    EXPECT_TRUE(ParseSignificanceJson(
        head + R"("x":[1.5,"y\"",null],"bests":[null,2],"compacts":[0,4]})", &error))
        << error;
    // compacts shorter than bests is refused.
    EXPECT_FALSE(ParseSignificanceJson(head + R"("bests":[null,2],"compacts":[0]})", &error));
    // A null compact is refused, even though a null best is accepted.
    EXPECT_FALSE(ParseSignificanceJson(head + R"("bests":[null,2],"compacts":[0,null]})", &error));
}

// Together the two planted words use each of these ten letters exactly once, and ImportedLetters
// codes a letter by its position here.
const std::string kAlphabet = KeyboardToHebrew("tcdsvuzjyh");

SearchWord Word(const char* keys) {
    SearchWord w;
    w.word = KeyboardToHebrew(keys);
    w.lastSkip = 1000;
    return w;
}

// Two five-letter words of a ten-letter text, planted at skip 1 one above the other in rows
// of 40: a matrix no shuffled text is likely to match.
struct PlantedText {
    // Letters() is static and seeded, so the calls made later in the tests get the same 3000
    // letters the text was built from.
    PlantedText() : text(Letters()) {}
    static std::string Letters() {
        std::string letters = test::RandomLetters(3000, kAlphabet, 9);
        const std::string a = KeyboardToHebrew("tcdsv"), b = KeyboardToHebrew("uzjyh");
        // a fills 1200..1204 and b fills 1240..1244: 40 apart, so b sits right under a in rows of
        // 40.
        std::copy(a.begin(), a.end(), letters.begin() + 1200);
        std::copy(b.begin(), b.end(), letters.begin() + 1240);
        return letters;
    }
    SignificanceQuery Query(int controls) {
        SignificanceQuery query;
        query.dataFile = text.Dat();
        query.params.fileId = "_";
        query.words = {Word("tcdsv"), Word("uzjyh")};
        query.controls = controls;
        // A fixed seed makes the control texts, and so the results, repeat from run to run.
        query.seed = 17;
        return query;
    }
    ElsText text;
};

TEST(SignificanceRun, PlantedMatrixIsSignificant) {
    PlantedText planted;
    SignificanceProgress progress;
    // The progress object is read back after the run, so the run must update it.
    const SignificanceResult result = RunSignificance(planted.Query(19), &progress);
    ASSERT_EQ(result.status, SignificanceStatus::kDone) << result.error;
    ASSERT_TRUE(result.real);
    EXPECT_EQ(*result.real, 29u); // two rows, five columns: 5.39 in the result list
    EXPECT_EQ(result.K(), 0);
    // 1/20 is what this run gives with no control reaching the real value among 19 controls.
    EXPECT_DOUBLE_EQ(result.P(), 1.0 / 20.0);
    EXPECT_EQ(progress.controlsDone.load(), 19);
    // The comparator puts empty matrices after every filled one. best is therefore the smallest
    // filled value, or empty if no control found a matrix, in which case progress must report
    // kNone.
    const auto best = std::min_element(
        result.bests.begin(), result.bests.end(),
        [](const BestMatrix& a, const BestMatrix& b) { return a && (!b || *a < *b); });
    EXPECT_EQ(progress.bestSoFar.load(), *best ? **best : SignificanceProgress::kNone);
}

TEST(SignificanceRun, MergedPartsEqualTheWholeRun) {
    PlantedText planted;
    SignificanceQuery query = planted.Query(7);
    query.kind = ControlKind::kLetters;
    // The range 1000..2500 limits the letters shuffled, so the merge is checked when only part of
    // the text changes.
    query.params.rangeStart = 1000; // only part of the text is shuffled
    query.params.rangeEnd = 2500;
    const SignificanceResult whole = RunSignificance(query);
    ASSERT_EQ(whole.status, SignificanceStatus::kDone) << whole.error;
    std::vector<SignificanceResult> parts;
    // The parts run out of order, so the merge must sort them by control index and not rely on the
    // order given.
    for (int part : {3, 1, 2}) {
        query.part = part;
        query.parts = 3;
        parts.push_back(RunSignificance(query));
    }
    const SignificanceResult merged = MergeSignificance(parts);
    ASSERT_EQ(merged.status, SignificanceStatus::kDone) << merged.error;
    EXPECT_EQ(merged.real, whole.real);
    // bests are compared in control order, so each part must put its controls in the same slots
    // the whole run did.
    EXPECT_EQ(merged.bests, whole.bests);
    EXPECT_EQ(merged.K(), whole.K());
    EXPECT_TRUE(merged.Complete());

    EXPECT_EQ(merged.compacts, whole.compacts);

    // Each refusal names the part at fault (its index among the parts given) and why.
    struct Refusal {
        std::vector<SignificanceResult> parts;
        int failed;
        std::string why;
    };
    std::vector<Refusal> refusals = {
        // parts[] holds parts 3, 1, 2: controls 5 to 7, 1 to 2 and 3 to 4
        {{parts[0], parts[1]}, -1, "controls 3 to 4 are in no part"},
        {{parts[1], parts[2]}, -1, "controls 5 to 7 are in no part"},
        {{parts[0], parts[1], parts[2], parts[2]}, 3, "it holds controls another part holds too"},
    };
    // Each change is made to mixed[1], which holds part 1, so that index is expected as the part
    // at fault.
    for (const auto& [change, failed, why] :
         std::vector<std::tuple<std::function<void(SignificanceResult&)>, int, std::string>>{
             {[](SignificanceResult& r) { r.seed += 1; }, 1,
              "it comes from a run with another seed or number of controls"},
             {[](SignificanceResult& r) { r.subject.words = "other"; }, 1,
              "it comes from another search (other words)"},
             {[](SignificanceResult& r) { r.subject.range = "Genesis"; }, 1,
              "it comes from another search (another range)"},
             {[](SignificanceResult& r) { r.kind = ControlKind::kWords; }, 1,
              "its control texts are of another kind"},
             {[](SignificanceResult& r) { r.realCompact += 1; }, 1,
              "its real text's answer differs: it searched another text"},
             {[](SignificanceResult& r) { r.status = SignificanceStatus::kFailed; }, 1,
              "it did not finish"},
         }) {
        std::vector<SignificanceResult> mixed = parts;
        change(mixed[1]);
        refusals.push_back({mixed, failed, why});
    }
    for (const Refusal& refusal : refusals) {
        // Starting at −2 shows that the merge writes failed every time, including −1 when no
        // single part is at fault.
        int failed = -2;
        const SignificanceResult refused = MergeSignificance(refusal.parts, &failed);
        EXPECT_EQ(refused.status, SignificanceStatus::kFailed);
        EXPECT_EQ(refused.error, refusal.why);
        EXPECT_EQ(failed, refusal.failed) << refusal.why;
    }
}

// Where every shuffled text reaches the smallest matrix two short words can make, the best
// proximity ties and tells nothing; the count of matrices that compact still finds the pair
// planted again and again in the real text.
TEST(SignificanceRun, CompactCountFindsWhatASaturatedBestCannot) {
    // Five letters only, so the short words occur everywhere and every shuffle reaches the
    // tightest matrix.
    const std::string alphabet = KeyboardToHebrew("tcdsv");
    std::string letters = test::RandomLetters(4000, alphabet, 4);
    const std::string a = KeyboardToHebrew("tcd"), b = KeyboardToHebrew("sv");
    // The pair is planted every 160 letters from 100 to 3940, 25 times in all, with b four letters
    // after the start of a.
    for (std::size_t at = 100; at + 40 < letters.size(); at += 160) {
        std::copy(a.begin(), a.end(), letters.begin() + static_cast<std::ptrdiff_t>(at));
        std::copy(b.begin(), b.end(), letters.begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
    ElsText text(letters);
    SignificanceQuery query;
    query.dataFile = text.Dat();
    query.params.fileId = "_";
    query.words = {Word("tcd"), Word("sv")};
    query.controls = 19;
    query.seed = 5;
    const SignificanceResult result = RunSignificance(query);
    ASSERT_EQ(result.status, SignificanceStatus::kDone) << result.error;
    ASSERT_TRUE(result.real);
    // The same result is tallied by two statistics, which disagree here by design.
    const SignificanceTally best = result.Tally(SignificanceStatistic::kBestProximity);
    const SignificanceTally compact = result.Tally(SignificanceStatistic::kCompactMatrices);
    // Every control ties the real text, and the tally counts each tie in k, so the best proximity
    // cannot separate the real text.
    EXPECT_EQ(best.k, 19) << "every control reaches the real best";
    EXPECT_EQ(best.ties, 19);
    EXPECT_GT(best.P(), 0.9);
    EXPECT_EQ(compact.k, 0);
    EXPECT_DOUBLE_EQ(compact.P(), 1.0 / 20.0);
}

// An imported text of the given Windows-1255 letters: one code a letter through its table.
ControlTextSource ImportedLetters(const test::TempDir& dir, const std::string& letters,
                                  const char* name) {
    // A letter found in kAlphabet gets code 1 + its position, and any other letter shares code 60.
    // table maps each code back to the letter byte, so reading through it gives the letters back.
    ControlTextSource source;
    source.name = name;
    std::string bytes;
    for (const char c : letters) {
        const auto at = kAlphabet.find(c);
        const auto code = static_cast<std::uint8_t>(at == std::string::npos ? 60 : 1 + at);
        source.table[code] = static_cast<std::uint8_t>(c);
        bytes.push_back(static_cast<char>(code));
    }
    // The file goes into dir under the given name, so tests can import several texts side by side.
    source.dataFile = dir.Write(std::string(name) + ".dat", bytes);
    return source;
}

TEST(SignificanceRun, WindowsOfAnotherTextStandInForTheRange) {
    PlantedText planted;
    test::TempDir dir;
    SignificanceQuery query = planted.Query(6);
    query.kind = ControlKind::kText;

    // The text itself, imported: every window is the whole real text again, so every control
    // ties it by both statistics.
    query.controlText = ImportedLetters(dir, planted.text.Letters(), "itself");
    SignificanceResult same = RunSignificance(query);
    ASSERT_EQ(same.status, SignificanceStatus::kDone) << same.error;
    EXPECT_EQ(same.controlText, "itself");
    EXPECT_EQ(same.Tally(SignificanceStatistic::kBestProximity).ties, 6);
    EXPECT_EQ(same.Tally(SignificanceStatistic::kCompactMatrices).ties, 6);

    // A longer random text: windows drawn again alike for the same seed, and in parts.
    query.controlText = ImportedLetters(dir, test::RandomLetters(9000, kAlphabet, 31), "other");
    const SignificanceResult whole = RunSignificance(query);
    ASSERT_EQ(whole.status, SignificanceStatus::kDone) << whole.error;
    EXPECT_EQ(whole.K(), 0) << "no random window holds the planted matrix";
    // Part 2 of 2 of six controls spans controls 3..5 (6·1/2 = 3). Its bests must equal the whole
    // run's from index 3, so windows depend only on seed and control index.
    query.part = 2;
    query.parts = 2;
    const SignificanceResult second = RunSignificance(query);
    EXPECT_TRUE(std::equal(second.bests.begin(), second.bests.end(), whole.bests.begin() + 3));

    // Too short, or in letters the words lack: refused with the text's name.
    query.part = query.parts = 1;
    // One letter short of the range's 3000, so it cannot supply a window. The error names the text
    // and writes counts with thousands separators.
    query.controlText = ImportedLetters(dir, planted.text.Letters().substr(0, 2999), "short");
    const SignificanceResult shorter = RunSignificance(query);
    EXPECT_EQ(shorter.status, SignificanceStatus::kFailed);
    EXPECT_EQ(shorter.error, "short has 2,999 letters, fewer than the searched range's 3,000");
    // 5000 copies of one letter passes the length check and fails on the letters the words need
    // instead.
    query.controlText =
        ImportedLetters(dir, std::string(5000, static_cast<char>(KeyboardToHebrew("k")[0])), "k");
    const SignificanceResult foreign = RunSignificance(query);
    EXPECT_EQ(foreign.status, SignificanceStatus::kFailed);
    EXPECT_NE(foreign.error.find("lacks letters of the searched words"), std::string::npos);
}

TEST(SignificanceRun, UnshuffledRandomTextIsNotExtreme) {
    // A text with nothing planted is one more shuffle of itself: its best sits among the
    // controls' bests.
    ElsText text(test::RandomLetters(3000, kAlphabet, 21));
    SignificanceQuery query;
    query.dataFile = text.Dat();
    query.params.fileId = "_";
    query.words = {Word("tcds"), Word("vuzj")};
    query.controls = 19;
    query.seed = 3;
    const SignificanceResult result = RunSignificance(query);
    ASSERT_EQ(result.status, SignificanceStatus::kDone) << result.error;
    // With 19 controls, the real text's P must lie strictly between these bounds.
    EXPECT_GT(result.P(), 0.1);
    EXPECT_LT(result.P(), 1.0);
}

using SignificanceCorpus = test::CorpusTest;

TEST_F(SignificanceCorpus, AShuffledGenesisIsNotExtreme) {
    // Genesis shuffled once more is a text like the controls: Torah and Moses in it sit among
    // the controls' bests, neither above nor below them all.
    StoredText text;
    // The stored corpus is read whole and shuffled in memory before the search sees it.
    const std::string bytes = test::ReadFileBytes(Corpus() / "Tanach.dat");
    text.bytes.assign(bytes.begin(), bytes.end());
    BookTables tables;
    std::string error;
    ASSERT_TRUE(tables.Load(Corpus() / "Tanach.idx", &error)) << error;
    // at() throws if the tables list fewer than three ranges, and the range at index 2 gives the
    // last position searched.
    const std::uint32_t genesisEnd = tables.corpusRanges.at(2).last;
    // Seed 99 and index 0 shuffle the letters from 0 up to genesisEnd. The shuffled bytes are then
    // written to a temporary data file for the run to read.
    ASSERT_TRUE(MakeControl(text, 0, genesisEnd, ControlKind::kLetters, 99, 0));
    test::TempDir dir;
    const auto dat = dir.Write("Tanach.dat", std::string(text.bytes.begin(), text.bytes.end()));

    SignificanceQuery query;
    query.dataFile = dat;
    query.params.fileId = "_";
    query.params.rangeEnd = genesisEnd;
    // negativeSkips is set so the words are also sought at negative skips.
    query.params.negativeSkips = 1;
    query.words = {Word(",urv"), Word("nav")}; // Torah, Moses
    query.controls = 19;
    query.seed = 1;
    const SignificanceResult result = RunSignificance(query);
    ASSERT_EQ(result.status, SignificanceStatus::kDone) << result.error;
    ASSERT_TRUE(result.real);
    // K must be neither 0 nor 19: some controls beat the shuffled text and some do not.
    EXPECT_GT(result.K(), 0);
    EXPECT_LT(result.K(), 19);
}

TEST(SignificanceRun, CancelAndBadInputStopTheRun) {
    PlantedText planted;
    // The cancel flag is already 1 before the run begins, so the run must stop with kCancelled.
    std::atomic<int> cancel{1};
    EXPECT_EQ(RunSignificance(planted.Query(5), nullptr, &cancel).status,
              SignificanceStatus::kCancelled);
    SignificanceQuery missing = planted.Query(5);
    // A data file that does not exist must make the run fail, not crash.
    missing.dataFile = planted.text.Dat().parent_path() / "none.dat";
    EXPECT_EQ(RunSignificance(missing).status, SignificanceStatus::kFailed);
    SignificanceQuery badPart = planted.Query(5);
    // Part 4 of 3 is the same case PartControls refuses, and the run must fail on it.
    badPart.part = 4;
    badPart.parts = 3;
    EXPECT_EQ(RunSignificance(badPart).status, SignificanceStatus::kFailed);
}

} // namespace
} // namespace tavlon
