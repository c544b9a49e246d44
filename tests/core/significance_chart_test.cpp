// What the search window shows of a significance test: the histogram of the controls' bests
// with the real value placed on it, the sentence for every kind of answer, the numbers as
// written, the settings the dialog accepts, the chart's file name, and the query of a search.

#include "significance/significance_chart.h"
#include "significance/significance_job.h"
#include "significance/significance_query.h"
#include "significance/significance_settings.h"

#include "corpus/hebrew_letters.h"
#include "support/els_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

#include <numeric>
#include <random>

namespace tavlon {
namespace {

// A finished run of the given controls' bests (squared distances, nothing for no result).
SignificanceResult Finished(BestMatrix real, std::vector<BestMatrix> bests) {
    SignificanceResult result;
    result.real = real;
    // N is taken from the length of the list, so every helper sees the number of bests as the
    // number of controls.
    result.controls = static_cast<int>(bests.size());
    result.bests = std::move(bests);
    return result;
}

// N controls of which k are at least as compact as the real best 8 (proximity 2.83).
SignificanceResult FinishedWithK(int n, int k) {
    // Every control starts at 50 (proximity about 7.07), less compact than the real 8. For i below
    // k, slot i*7 mod n gets 2 for even i and 8 for odd i. Since 7 shares no factor with 1, 20 or
    // 1000, those k slots are all different, so exactly k controls are at least as compact and
    // floor(k/2) of them tie. With k = 20 that gives 10 ties.
    std::vector<BestMatrix> bests(static_cast<std::size_t>(n), BestMatrix(50));
    for (int i = 0; i < k; ++i)
        bests[static_cast<std::size_t>(i * 7 % n)] = i % 2 ? 8 : 2;
    return Finished(8, bests);
}

TEST(SignificanceChart, BinsHoldEveryControlAndPlaceTheRealValue) {
    // 2, 2.24, 3 and 3.61, a control with no result, the real best 2.83.
    const auto chart = HistogramOf(Finished(8, {4, 5, 9, 13, std::nullopt}));
    // A width of 0.5 gives bins from 2 to 4. 2 and 2.24 fall in [2, 2.5), 3 in [3, 3.5) and 3.61
    // in [3.5, 4). The real 2.83 is in bin 1, at offset 1 + (2.83 - 2.5) / 0.5, about 1.66. Bars
    // counts the four bins plus the no-result bar.
    EXPECT_DOUBLE_EQ(chart.binWidth, 0.5);
    EXPECT_EQ(chart.edges, (std::vector<double>{2, 2.5, 3, 3.5, 4}));
    EXPECT_EQ(chart.counts, (std::vector<int>{2, 0, 1, 1})); // 3 on an edge: in the bin it opens
    EXPECT_TRUE(chart.noResultBar);
    EXPECT_EQ(chart.noResult, 1);
    EXPECT_EQ(chart.Bars(), 5);
    EXPECT_EQ(chart.MaxCount(), 2);
    ASSERT_TRUE(chart.real);
    EXPECT_EQ(chart.realBar, 1);
    EXPECT_NEAR(chart.realOffset, 1 + (std::sqrt(8.0) - 2.5) / 0.5, 1e-12);

    // The real search found nothing: its line stands in the middle of the no-result bar, which
    // is shown even when every control found a result.
    const auto none = HistogramOf(Finished(std::nullopt, {4, 9}));
    EXPECT_FALSE(none.real);
    EXPECT_TRUE(none.noResultBar);
    EXPECT_EQ(none.noResult, 0);
    // NoResultIndex is the bar after the last bin, and the real line sits half a bar into it.
    EXPECT_EQ(none.realBar, none.NoResultIndex());
    EXPECT_DOUBLE_EQ(none.realOffset, none.NoResultIndex() + 0.5);

    // Nothing found anywhere: one bar only.
    const auto empty = HistogramOf(Finished(std::nullopt, {std::nullopt, std::nullopt}));
    // With no bins, the no-result bar alone is bar 0. It holds both controls, so MaxCount is 2 and
    // the line is at 0.5.
    EXPECT_TRUE(empty.counts.empty());
    EXPECT_EQ(empty.Bars(), 1);
    EXPECT_EQ(empty.MaxCount(), 2);
    EXPECT_DOUBLE_EQ(empty.realOffset, 0.5);

    // Every result the same and the real one too: a single bin holds them.
    const auto same = HistogramOf(Finished(25, {25, 25, 25}));
    // A zero spread still gets one bin. The real 5 sits on its left edge at offset 0, and with no
    // control missing the no-result bar is hidden.
    EXPECT_EQ(same.counts, (std::vector<int>{3}));
    EXPECT_FALSE(same.noResultBar);
    EXPECT_DOUBLE_EQ(same.realOffset, 0.0);
}

TEST(SignificanceChart, WideSpreadsGetRoundWidthsAndFewBins) {
    // A fixed seed gives the same data on every run.
    std::mt19937 random(3);
    for (const std::uint64_t spread : {30ull, 5000ull, 2000000ull, 900000000ull}) {
        SCOPED_TRACE(spread);
        std::vector<BestMatrix> bests;
        for (int i = 0; i < 300; ++i)
            bests.push_back(i % 37 == 0 ? BestMatrix() : BestMatrix(random() % spread));
        const SignificanceResult result = Finished(spread / 3, bests);
        const auto chart = HistogramOf(result, SignificanceStatistic::kBestProximity, 20);
        // Twenty bins are asked for, and the check allows one more.
        EXPECT_LE(chart.counts.size(), 21u);
        // The width divided by its power of ten must be 1, 2 or 5, giving widths such as 0.5, 20
        // or 5000.
        const double mantissa =
            chart.binWidth / std::pow(10.0, std::floor(std::log10(chart.binWidth)));
        EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << chart.binWidth;
        // The bins and the no-result count together account for all 300 controls.
        EXPECT_EQ(std::accumulate(chart.counts.begin(), chart.counts.end(), 0) + chart.noResult,
                  300);
        ASSERT_TRUE(chart.real);
        EXPECT_LE(chart.edges[chart.realBar], *chart.real);
        EXPECT_LT(*chart.real, chart.edges[chart.realBar + 1]);
        // The comparator orders a result before a missing one, so min_element finds the smallest
        // proximity found. The first edge must not lie above it.
        EXPECT_LE(
            chart.edges.front(),
            std::sqrt(double(std::min_element(bests.begin(), bests.end(), [](auto& a, auto& b) {
                                 return a && (!b || *a < *b);
                             })->value())));
    }
}

TEST(SignificanceChart, CountTicksAreRoundAndReachTheTallestBar) {
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {0, 1}},
        {3, {0, 1, 2, 3}},
        {7, {0, 2, 4, 6, 8}},
        {100, {0, 20, 40, 60, 80, 100}},
        {512, {0, 200, 400, 600}},
    };
    // Ticks step evenly from 0 to at least the tallest count, in steps such as 1, 2, 20 or 200. 7
    // rises to 8 in steps of 2, 512 to 600 in steps of 200, and 0 still gives a 0-to-1 axis.
    for (const auto& [most, ticks] : cases)
        EXPECT_EQ(CountTicks(most), ticks) << most;
}

TEST(SignificanceChart, NumbersAreWrittenShortWithAPoint) {
    // At most two decimals with trailing zeros dropped: 3.6055 rounds to 3.61.
    EXPECT_EQ(ShortNumber(2.0), "2");
    EXPECT_EQ(ShortNumber(2.5), "2.5");
    EXPECT_EQ(ShortNumber(3.6055), "3.61");
    // ProximityText takes the squared value: sqrt(13), about 3.6055, is shown as 3.61.
    EXPECT_EQ(ProximityText(13), "3.61");
    EXPECT_EQ(ProximityText(std::nullopt), "none");
    // Four decimals for these values. 1/1001, about 0.000999, is rounded up to 0.0010 and 13/1001
    // is shown as 0.0130. 1/1000001 is written in scientific notation with one decimal.
    const std::pair<double, const char*> ps[] = {
        {13.0 / 1001, "0.0130"},    {1.0 / 1001, "0.0010"}, {1.0, "1.0000"}, {0.5, "0.5000"},
        {1.0 / 1000001, "1.0e-06"}, {0.0999, "0.0999"},     {0.0, "0.0000"},
    };
    for (const auto& [p, text] : ps)
        EXPECT_EQ(PText(p), text) << p;
    // The best so far is squared too, so 8 is shown as 2.83, and kNone reads none yet.
    EXPECT_EQ(SignificanceProgressText(120, 1000, 8),
              "Controls done: 120 of 1000    Best so far: 2.83");
    EXPECT_EQ(SignificanceProgressText(0, 10, SignificanceProgress::kNone),
              "Controls done: 0 of 10    Best so far: none yet");
}

TEST(SignificanceChart, SentenceSaysWhatPMeans) {
    // p counts the real text among the texts: (k + 1) / (N + 1). So 12 of 1000 gives 13/1001 =
    // 0.0130 and 1 of 20 gives 2/21 = 0.0952, and the once-in figures 77 and 11 are 1001/13 and
    // 21/2 rounded. When k is 0 the sentence uses N instead: less often than once in 1000. A real
    // search with no matrix gives p = 1.
    const std::pair<SignificanceResult, std::string> cases[] = {
        {FinishedWithK(1000, 12),
         "12 of 1000 control texts had a matrix at least as compact as this one (p = 0.0130): "
         "an arrangement this compact turns up by chance about once in 77 texts."},
        {FinishedWithK(1000, 0),
         "None of the 1000 control texts had a matrix as compact as this one (p = 0.0010): an "
         "arrangement this compact turns up by chance less often than once in 1000 texts."},
        {FinishedWithK(1, 0),
         "The control text had no matrix as compact as this one (p = 0.5000): one "
         "control cannot tell whether an arrangement this compact is rare."},
        {FinishedWithK(20, 20),
         "All 20 control texts had a matrix at least as compact as this one (p = 1.0000): an "
         "arrangement this compact is what chance gives in a text like this one. 10 of them tied "
         "it exactly: where many texts reach the same best, the best proximity cannot tell them "
         "apart; the count of compact matrices can."},
        {FinishedWithK(20, 16),
         "16 of 20 control texts had a matrix at least as compact as this one "
         "(p = 0.8095): an arrangement this compact turns up by chance in most "
         "texts."},
        {FinishedWithK(20, 1), "1 of 20 control texts had a matrix at least as compact as this one "
                               "(p = 0.0952): an arrangement this compact turns up by chance about "
                               "once in 11 texts."},
        {Finished(std::nullopt, {4, std::nullopt, 9}),
         "The search found no matrix in this text, so there is nothing unusual to measure: 2 "
         "of 3 control texts had one (p = 1.0000)."},
        {Finished(std::nullopt, {std::nullopt, std::nullopt}),
         "The search found no matrix in this text, so there is nothing unusual to measure: "
         "none of the 2 control texts had one either (p = 1.0000)."},
    };
    for (const auto& [result, sentence] : cases)
        EXPECT_EQ(SignificanceSentence(result), sentence);
}

// Both statistics of one run: the real text's best is 8 with 3 matrices that compact; the
// controls' bests and counts of matrices at or below 8.
TEST(SignificanceStatistics, KTiesPAndMidPForEachStatistic) {
    // With the real text the run holds 9 texts, which is why every p below divides by 9.
    SignificanceResult result = Finished(8, {4, 8, 8, 13, std::nullopt, 8, 50, 2});
    result.threshold = 8;
    result.realCompact = 3;
    result.compacts = {1, 3, 5, 0, 0, 3, 0, 2};
    struct Case {
        SignificanceStatistic statistic;
        int k, ties;
        const char *p, *midP;
    };
    const Case cases[] = {
        // 4, 8, 8, 8, 2 are at least as compact; 8 three times: (5 + 1) / 9, (5 - 1.5 + .5) / 9
        {SignificanceStatistic::kBestProximity, 5, 3, "0.6667", "0.4444"},
        // 3, 5, 3 are at least as many; 3 twice: (3 + 1) / 9, (3 - 1 + .5) / 9
        {SignificanceStatistic::kCompactMatrices, 3, 2, "0.4444", "0.2778"},
    };
    for (const Case& c : cases) {
        // P counts all k controls plus the real text. MidP counts the tied controls and the real
        // text as halves, which lowers the value whenever there are ties.
        const SignificanceTally tally = result.Tally(c.statistic);
        EXPECT_EQ(tally.k, c.k);
        EXPECT_EQ(tally.ties, c.ties);
        EXPECT_EQ(PText(tally.P()), c.p);
        EXPECT_EQ(PText(tally.MidP()), c.midP);
    }
    result.subject = {"תורה (skips 1 to 20,000), משה (skips 1 to 20,000)", "Torah", "options"};
    result.seed = 7;
    // Four caption lines: the words, the range, the controls with their kind and seed, and the
    // chosen statistic's bound, k, N, ties, p and mid-p. The bound 8 is written as proximity 2.83.
    EXPECT_EQ(SignificanceCaption(result, SignificanceStatistic::kCompactMatrices),
              (std::vector<std::string>{
                  "Words: תורה (skips 1 to 20,000), משה (skips 1 to 20,000)", "Range: Torah",
                  "Controls: 8 control texts, letters shuffled, seed 7",
                  "Matrices of proximity 2.83 or less: 3; k = 3 of N = 8 controls with at least "
                  "as many, 2 tied the real text; p = 0.4444, mid-p = 0.2778"}));
    result.kind = ControlKind::kText;
    result.controlText = "Moby Dick";
    // With text controls, the description counts windows of the named text instead of shuffles.
    EXPECT_EQ(ControlsText(result), "8 windows of Moby Dick, seed 7");

    // The counts' chart: whole-number bins, the real count's line in the middle of its bar.
    const auto chart = HistogramOf(result, SignificanceStatistic::kCompactMatrices);
    EXPECT_EQ(chart.binWidth, 1.0);
    // Bins are 1 wide from 0. The counts 1, 3, 5, 0, 0, 3, 0, 2 give three 0s, one 1, one 2, two
    // 3s, no 4 and one 5. The real 3 is in bar 3 with its line at 3.5, and every control has a
    // count, so there is no no-result bar.
    EXPECT_EQ(chart.counts, (std::vector<int>{3, 1, 1, 2, 0, 1}));
    EXPECT_FALSE(chart.noResultBar);
    EXPECT_EQ(chart.realBar, 3);
    EXPECT_DOUBLE_EQ(chart.realOffset, 3.5);
    EXPECT_NE(chart.axisTitle.find("2.83 or less"), std::string::npos);
}

TEST(SignificanceStatistics, ABoundTypedAsTheListShowsItCountsWhatTheListShows) {
    // sqrt(20) = 4.472 is listed as 4.47; sqrt(21) = 4.58 is not at most 4.47.
    const std::pair<double, std::uint64_t> cases[] = {{4.47, 20}, {4.48, 20}, {4.58, 21},
                                                      {0, 0},     {1, 1},     {100, 10001}};
    // The threshold is the largest squared distance whose proximity, written to two decimals, is
    // at most the bound. sqrt(21), about 4.5826, is listed as 4.58, so 4.58 gives 21 but 4.48
    // gives 20. sqrt(10001), about 100.005, is listed as 100, so 100 gives 10001.
    for (const auto& [proximity, squared] : cases)
        EXPECT_EQ(ThresholdOfProximity(proximity), std::optional<std::uint64_t>(squared))
            << proximity;
    // A negative bound and a very large one are both refused.
    EXPECT_EQ(ThresholdOfProximity(-1), std::nullopt);
    EXPECT_EQ(ThresholdOfProximity(1e9), std::nullopt);
}

TEST(SignificanceSettingsInput, AcceptsOnlyWhatTheCommandLineCanRunAgain) {
    struct Case {
        const char* controls;
        ControlKind kind;
        bool imported;
        const char* seed;
        std::optional<SignificanceField> refused;
    };
    // Each case lists controls, kind, imported, seed and the field refused, or none. Spaces are
    // trimmed. Controls must be an integer from 1 to 1000000, and the seed an integer from 0 to
    // 9223372036854775807, the largest signed 64-bit value. Verse controls are refused for an
    // imported text.
    const Case cases[] = {
        {"1000", ControlKind::kLetters, false, "42", std::nullopt},
        {" 1 ", ControlKind::kVerses, false, " 0 ", std::nullopt},
        {"1000000", ControlKind::kWords, true, "9223372036854775807", std::nullopt},
        {"", ControlKind::kLetters, false, "1", SignificanceField::kControls},
        {"1e3", ControlKind::kLetters, false, "1", SignificanceField::kControls},
        {"0", ControlKind::kLetters, false, "1", SignificanceField::kControls},
        {"-5", ControlKind::kLetters, false, "1", SignificanceField::kControls},
        {"1000001", ControlKind::kLetters, false, "1", SignificanceField::kControls},
        {"99999999999999999999999", ControlKind::kLetters, false, "1",
         SignificanceField::kControls},
        {"10", ControlKind::kVerses, true, "1", SignificanceField::kKind},
        {"10", ControlKind::kLetters, false, "", SignificanceField::kSeed},
        {"10", ControlKind::kLetters, false, "-1", SignificanceField::kSeed},
        {"10", ControlKind::kLetters, false, "9223372036854775808", SignificanceField::kSeed},
        {"10", ControlKind::kLetters, false, "12a", SignificanceField::kSeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controls) + " / " + c.seed);
        const auto read = ReadSignificanceSettings(c.controls, c.kind, c.imported, c.seed);
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<SettingsRefusal>(read));
            EXPECT_EQ(std::get<SettingsRefusal>(read).field, *c.refused);
            EXPECT_FALSE(std::get<SettingsRefusal>(read).message.empty());
        } else {
            ASSERT_TRUE(std::holds_alternative<SignificanceSettings>(read));
            EXPECT_EQ(std::get<SignificanceSettings>(read).kind, c.kind);
        }
    }
    const auto read = ReadSignificanceSettings(" 250", ControlKind::kWords, false, "77 ");
    const auto& settings = std::get<SignificanceSettings>(read);
    EXPECT_EQ(settings.controls, 250);
    EXPECT_EQ(settings.seed, 77u);
    EXPECT_EQ(
        std::get<SettingsRefusal>(ReadSignificanceSettings("0", ControlKind::kLetters, false, "1"))
            .message,
        "Please enter an integer between 1 and 1000000.");
    // An imported text offers letters and words only, and the second flag adds text controls at
    // the end.
    EXPECT_EQ(ControlKindsFor(true),
              (std::vector<ControlKind>{ControlKind::kLetters, ControlKind::kWords}));
    EXPECT_EQ(ControlKindsFor(false).size(), 3u);
    EXPECT_EQ(ControlKindsFor(true, true).back(), ControlKind::kText);

    // The bound of the count, and the text windows are taken from.
    const auto bound =
        ReadSignificanceSettings("10", ControlKind::kText, false, "1", " 4.47 ", 2, 1);
    ASSERT_TRUE(std::holds_alternative<SignificanceSettings>(bound));
    EXPECT_EQ(std::get<SignificanceSettings>(bound).threshold, 4.47);
    EXPECT_EQ(std::get<SignificanceSettings>(bound).controlText, 1);
    EXPECT_FALSE(std::get<SignificanceSettings>(
                     ReadSignificanceSettings("10", ControlKind::kLetters, false, "1", "  "))
                     .threshold);
    // Refused: a negative bound, a comma as decimal point, text controls with no texts to take
    // from, and a chosen index of -1 or 2 when only 0 and 1 exist.
    const std::tuple<const char*, ControlKind, int, int, SignificanceField> refused[] = {
        {"-1", ControlKind::kLetters, 0, -1, SignificanceField::kThreshold},
        {"4,5", ControlKind::kLetters, 0, -1, SignificanceField::kThreshold},
        {"", ControlKind::kText, 0, -1, SignificanceField::kKind},
        {"", ControlKind::kText, 2, -1, SignificanceField::kControlText},
        {"", ControlKind::kText, 2, 2, SignificanceField::kControlText},
    };
    for (const auto& [threshold, kind, texts, chosen, field] : refused) {
        const auto read =
            ReadSignificanceSettings("10", kind, false, "1", threshold, texts, chosen);
        ASSERT_TRUE(std::holds_alternative<SettingsRefusal>(read)) << threshold;
        EXPECT_EQ(std::get<SettingsRefusal>(read).field, field) << threshold;
    }
}

TEST(SignificanceQueryOf, CarriesTheSearchAsTheUserSetItUp) {
    SearchOptions options;
    options.rangeStart = 100;
    options.rangeEnd = 900;
    options.cyclic = 1;
    options.negativeSkips = 0;
    options.maxWidth = 40;
    options.maxHeight = 30;
    SearchWord first{2, 50, "\xF9\xE4", 255};
    SearchWord second{1, 9, "\xE0\xE1\xE2", 0xFF00};
    std::uint8_t table[256] = {};
    const SignificanceQuery query =
        SignificanceQueryFor("/texts/a.dat", options, {first, second}, 2, table);
    EXPECT_EQ(query.dataFile, "/texts/a.dat");
    EXPECT_EQ(query.words, (std::vector<SearchWord>{first, second}));
    EXPECT_EQ(query.prescanDepth, 2);
    EXPECT_EQ(query.params.rangeStart, 100u);
    EXPECT_EQ(query.params.rangeEnd, 900u);
    EXPECT_EQ(query.params.cyclic, 1);
    EXPECT_EQ(query.params.negativeSkips, 0);
    EXPECT_EQ(query.params.maxWidth, 40);
    EXPECT_EQ(query.params.maxHeight, 30);
    EXPECT_EQ(query.params.translate, 1);
    EXPECT_EQ(query.params.translationTable, table);
    EXPECT_EQ(query.params.locator, nullptr);
    // Without a table, translate stays 0.
    EXPECT_EQ(SignificanceQueryFor("/t.dat", options, {first}, 3).params.translate, 0);
}

TEST(SignificanceJobRun, GivesTheRunsAnswerAndEndsWhenDestroyedWhileRunning) {
    const std::string alphabet = KeyboardToHebrew("tcdsvuzjyh");
    // A random text of 3000 letters over a ten-letter alphabet, the same on every run from its
    // seed 4, searched for two four-letter words from that alphabet.
    test::ElsText text(test::RandomLetters(3000, alphabet, 4));
    SearchOptions options;
    options.negativeSkips = 1;
    std::vector<SearchWord> words = {{1, 1000, KeyboardToHebrew("tcds"), 255},
                                     {1, 1000, KeyboardToHebrew("vuzj"), 255}};
    SignificanceQuery query = SignificanceQueryFor(text.Dat(), options, words, 3);
    query.controls = 9;
    query.seed = 5;
    {
        SignificanceJob job;
        ASSERT_TRUE(job.Start(query));
        // A second Start is refused while a run is under way.
        EXPECT_FALSE(job.Start(query));
        job.Wait();
        ASSERT_TRUE(job.Finished());
        // Running the same query directly, with the same seed 5, must give the same real best and
        // control bests as the job.
        const SignificanceResult alone = RunSignificance(query);
        EXPECT_EQ(job.Result().status, SignificanceStatus::kDone);
        EXPECT_EQ(job.Result().real, alone.real);
        EXPECT_EQ(job.Result().bests, alone.bests);
        EXPECT_EQ(job.Progress().controlsDone.load(), 9);
    }
    {
        SignificanceJob job;
        query.controls = kMaxControls;
        // With the largest allowed number of controls, Cancel comes before the run ends, and the
        // result reports kCancelled.
        ASSERT_TRUE(job.Start(query));
        job.Cancel();
        job.Wait();
        EXPECT_EQ(job.Result().status, SignificanceStatus::kCancelled);
    }
    SignificanceJob running; // destroyed while it runs: cancels and waits
    ASSERT_TRUE(running.Start(query));
}

} // namespace
} // namespace tavlon
