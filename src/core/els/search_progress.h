#pragma once
// What an ELS search view shows of a running search: the phase's status text, the progress
// bar's percentage, the skip the prescan is trying and the word being scanned, worked out from
// the engine's counters on each tick of the view's timer.

#include "base/search_session.h"

#include <cstdint>

namespace tavlon {

class CWordSearch;

enum class ElsSearchPhase {
    kIdle = 0,              // no search running
    kScanningWords = 1,     // from the start until the engine has scanned every word
    kScanningProximity = 2, // the combinations of the words' occurrences
};

// The engine's progress counters at one moment.
struct ElsSearchCounters {
    int currentWord = 0;
    int prescanSkip = 0; // 0 when no prescan is running
    std::uint32_t wordDone = 0;
    std::uint32_t wordTotal = 0;
    std::uint64_t comboDone = 0;
    std::uint64_t comboTotal = 0;
};

// Reads the counters of a running engine (each one on its own; they need no lock).
ElsSearchCounters ReadSearchCounters(const CWordSearch& engine);

struct ElsSearchProgress {
    int percent = 0;      // position of the progress bar, 0..100
    int prescanSkip = 0;  // the prescan field; 0 when no prescan runs
    int currentWord = -1; // index of the word being scanned; -1 outside the word scan

    bool operator==(const ElsSearchProgress&) const = default;
};

// While words are scanned the bar shows the current word's scan (0 while its prescan runs);
// then the share of the combinations examined. The scan's count may pass its total by a
// little, and the bar stops at 100.
ElsSearchProgress SearchProgress(ElsSearchPhase phase, const ElsSearchCounters& counters);

// The status line: "No Search" before the first search (and after one that could not start),
// "Scanning Word", "Scanning Proximity", then "Search Done".
const char* SearchStatusText(ElsSearchPhase phase, bool searchFinished);

// The session of an ELS search window: its two stages (the words, then the combinations) and
// the status texts above; and the phase a session is in.
SearchSession ElsSearchSession();
ElsSearchPhase ElsPhaseOf(const SearchSession& session);

} // namespace tavlon
