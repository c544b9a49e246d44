#pragma once
// The significance of an ELS search's matrices: the same minimum-skip search over N control
// texts (permutations of the searched range, or windows of another text: control_text.h), and
// the rank of the real text among them by two statistics measured in the same searches:
//   - best proximity: the most compact matrix. k counts the controls whose best is at least as
//     compact as the real one. With short words over a long range every text reaches the
//     smallest matrix two words can make, and this statistic can no longer tell texts apart;
//   - compact matrices: how many matrices are at or below a bound (by default the real best).
//     k counts the controls with at least as many. This one keeps telling texts apart where the
//     best has reached its floor.
// For each, ties (controls equal to the real text) are counted apart, p = (k + 1) / (N + 1)
// counts every tie against the real text, and mid-p = (k - ties / 2 + 1 / 2) / (N + 1) splits
// every tie, the real text's tie with itself included, in half. A run may be cut into K equal
// parts of the controls, run anywhere, and merged into the answer of the whole run.

#include "els/search_word.h"
#include "els/word_search.h"
#include "significance/control_text.h"
#include "significance/significance_query.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlon {

// Progress of a running test, read by another thread while it runs.
struct SignificanceProgress {
    std::atomic<int> controlsDone{0};
    // The smallest squared distance of any control so far; kNone while none has a result.
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    std::atomic<std::uint64_t> bestSoFar{kNone};
};

// The best of one search: width^2 + height^2 (in letters) of its most compact result, whose
// square root is the proximity the result list shows. Compared as whole
// numbers, so parts computed on different machines agree exactly.
using BestMatrix = std::optional<std::uint64_t>;
double ProximityOf(std::uint64_t squared);
// Whether a control's best is at least as compact as the real best (none is the least compact).
bool AtLeastAsCompact(const BestMatrix& control, const BestMatrix& real);

enum class SignificanceStatus { kDone, kCancelled, kFailed };

enum class SignificanceStatistic { kBestProximity, kCompactMatrices };

// Where the real text stands among the controls by one statistic.
struct SignificanceTally {
    int k = 0;        // controls at least as extreme as the real text (ties included)
    int ties = 0;     // controls equal to it
    int controls = 0; // N
    double P() const { return double(k + 1) / double(controls + 1); }
    double MidP() const { return (double(k) - double(ties) / 2 + 0.5) / double(controls + 1); }
};

struct SignificanceResult {
    SignificanceStatus status = SignificanceStatus::kDone;
    std::string error; // why it failed
    SignificanceSubject subject;
    ControlKind kind = ControlKind::kLetters;
    std::string controlText; // the other text's name, for ControlKind::kText
    std::uint64_t seed = 0;
    int controls = 0;     // N of the whole run
    int part = 1;         // I of I/K: which part of the run this is (1/1 once merged)
    int parts = 1;        // K
    int firstControl = 0; // the index of bests[0]
    BestMatrix real;
    std::vector<BestMatrix> bests; // this run's controls in order of their index
    // The compact-matrix count's bound as a squared proximity: the user's, or the real best;
    // nothing when neither is known (the real text has no result), and every count is 0.
    std::optional<std::uint64_t> threshold;
    std::int64_t realCompact = 0;
    std::vector<std::int64_t> compacts; // one per control held, as bests

    // Over the controls held here (the whole run once merged).
    SignificanceTally Tally(SignificanceStatistic statistic) const;
    // The best proximity's k and p; p is meaningful when every control of the run is held.
    int K() const { return Tally(SignificanceStatistic::kBestProximity).k; }
    double P() const { return Tally(SignificanceStatistic::kBestProximity).P(); }
    bool Complete() const {
        return firstControl == 0 && static_cast<int>(bests.size()) == controls;
    }
};

// What a run of query will say it tested, before it has run: subject, kind, control text, seed,
// N and part, with no controls held.
SignificanceResult SignificanceHeader(const SignificanceQuery& query);

// The statistic a chart of result shows first: the best proximity, unless most controls tie
// the real text by it (then the count of compact matrices tells more).
SignificanceStatistic ChartStatisticFor(const SignificanceResult& result);

// The control indices [first, last) of part `part` (from 1) of `parts` equal contiguous parts
// of `controls`; nothing when part or parts is out of range.
std::optional<std::pair<int, int>> PartControls(int controls, int part, int parts);

// Runs the test on every core (one search per core at a time) and returns when it ends, is
// cancelled (*cancel set) or fails. progress may be null. Memory that runs short in a search or
// on a control's worker fails the run (kFailed); memory that runs short on the calling thread
// (the text and its coded copy) throws std::bad_alloc, for the caller's BackgroundTask.
SignificanceResult RunSignificance(const SignificanceQuery& query,
                                   SignificanceProgress* progress = nullptr,
                                   const std::atomic<int>* cancel = nullptr);

// Combines parts of one run (any order) into the whole run's result: they must come from the
// same search (subject, kind, control text, seed, N, bound, real text's answer) and cover every
// control exactly once. On failure the result's status is kFailed, error says why, and
// failedPart is the index in parts of the part named there (-1 when none is).
SignificanceResult MergeSignificance(std::vector<SignificanceResult> parts,
                                     int* failedPart = nullptr);

} // namespace tavlon
