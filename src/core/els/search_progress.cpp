/*
 * Turns the engine's counters and the session's stage into what the search view shows: a
 * percentage, the prescan skip, the current word and a status text. ReadSearchCounters takes a
 * snapshot, SearchProgress reads it for the current phase, and ElsPhaseOf maps the session's stage
 * onto a phase. ElsSearchSession builds the session from the same texts SearchStatusText returns,
 * so the status line and the session always agree.
 */
#include "els/search_progress.h"

#include "els/word_search.h"

#include <algorithm>

namespace tavlon {

ElsSearchCounters ReadSearchCounters(const CWordSearch& engine) {
    ElsSearchCounters c;
    // The loads are relaxed and each one is taken on its own, so one snapshot may mix values from
    // slightly different moments.
    c.currentWord = engine.currentWord.load(std::memory_order_relaxed);
    c.prescanSkip = engine.prescanSkip.load(std::memory_order_relaxed);
    c.wordDone = engine.wordDone.load(std::memory_order_relaxed);
    c.wordTotal = engine.wordTotal.load(std::memory_order_relaxed);
    c.comboDone = engine.comboDone.load(std::memory_order_relaxed);
    c.comboTotal = engine.comboTotal.load(std::memory_order_relaxed);
    return c;
}

namespace {

// done * 100 / total, without overflow for any 64-bit counts.
int Percent(std::uint64_t done, std::uint64_t total) {
    if (total == 0)
        return 0;
    // The 128-bit product cannot overflow. For example, done = 2^64 - 1 gives about 1.8e21, far
    // below 2^128. A result above 100, from a count that passed its total, is capped.
    const auto percent = static_cast<unsigned __int128>(done) * 100 / total;
    return static_cast<int>(std::min<unsigned __int128>(percent, 100));
}

} // namespace

ElsSearchProgress SearchProgress(ElsSearchPhase phase, const ElsSearchCounters& counters) {
    ElsSearchProgress progress;
    switch (phase) {
    case ElsSearchPhase::kIdle:
        break;
    case ElsSearchPhase::kScanningWords:
        progress.prescanSkip = counters.prescanSkip;
        progress.currentWord = counters.currentWord;
        progress.percent =
            counters.prescanSkip != 0 ? 0 : Percent(counters.wordDone, counters.wordTotal);
        break;
    case ElsSearchPhase::kScanningProximity:
        progress.percent = Percent(counters.comboDone, counters.comboTotal);
        break;
    }
    return progress;
}

const char* SearchStatusText(ElsSearchPhase phase, bool searchFinished) {
    switch (phase) {
    case ElsSearchPhase::kScanningWords:
        return "Scanning Word";
    case ElsSearchPhase::kScanningProximity:
        return "Scanning Proximity";
    case ElsSearchPhase::kIdle:
        break;
    }
    return searchFinished ? "Search Done" : "No Search";
}

SearchSession ElsSearchSession() {
    using P = ElsSearchPhase;
    return SearchSession({SearchStatusText(P::kIdle, false),
                          SearchStatusText(P::kIdle, true),
                          {SearchStatusText(P::kScanningWords, false),
                           SearchStatusText(P::kScanningProximity, false)}});
}

ElsSearchPhase ElsPhaseOf(const SearchSession& session) {
    switch (session.Stage()) {
    // Stages 0 and 1 are the two stages in the order ElsSearchSession lists them, and any other
    // stage value means idle.
    case 0:
        return ElsSearchPhase::kScanningWords;
    case 1:
        return ElsSearchPhase::kScanningProximity;
    default:
        return ElsSearchPhase::kIdle;
    }
}

} // namespace tavlon
