#pragma once
// The significance of an ELS search's best matrix: the same minimum-skip search over N control
// texts (permutations of the searched range, control_text.h), and the rank of the real text's
// best among them. k counts the controls whose best is at least as compact as the real one,
// and p = (k + 1) / (N + 1). A run may be cut into K equal parts of the controls, run anywhere,
// and merged into the answer of the whole run.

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

struct SignificanceResult {
    SignificanceStatus status = SignificanceStatus::kDone;
    std::string error; // why it failed
    ControlKind kind = ControlKind::kLetters;
    std::uint64_t seed = 0;
    int controls = 0;     // N of the whole run
    int firstControl = 0; // the index of bests[0]
    BestMatrix real;
    std::vector<BestMatrix> bests; // this run's controls in order of their index

    // Over the controls held here (the whole run once merged).
    int K() const;
    // (k + 1) / (N + 1); meaningful when every control of the run is held.
    double P() const;
    bool Complete() const {
        return firstControl == 0 && static_cast<int>(bests.size()) == controls;
    }
};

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

// Combines parts of one run (any order) into the whole run's result: they must agree in
// kind, seed, N and real best, and cover every control exactly once. On failure the
// result's status is kFailed with the reason.
SignificanceResult MergeSignificance(std::vector<SignificanceResult> parts);

} // namespace tavlon
