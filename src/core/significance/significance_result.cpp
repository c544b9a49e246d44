// The statistic of a significance run, apart from running it: what the file reader and the
// chart need without the search engines.

#include "significance/significance_run.h"

#include <algorithm>
#include <cmath>

namespace tavlon {

double ProximityOf(std::uint64_t squared) {
    return std::sqrt(static_cast<double>(squared));
}

// Squared sizes: smaller is more compact. Against a real best of 20, a control of 18 or 20 counts
// and 25 does not. A control with no best counts only when the real text has none either.
bool AtLeastAsCompact(const BestMatrix& control, const BestMatrix& real) {
    if (!real)
        return true;
    return control && *control <= *real;
}

SignificanceStatistic ChartStatisticFor(const SignificanceResult& result) {
    const SignificanceTally best = result.Tally(SignificanceStatistic::kBestProximity);
    // Uses compact matrices only when the real text has a best and more than half the controls tie
    // with it. For example, 501 ties among 1,000 controls selects compact matrices.
    return result.real && 2 * best.ties > best.controls ? SignificanceStatistic::kCompactMatrices
                                                        : SignificanceStatistic::kBestProximity;
}

SignificanceTally SignificanceResult::Tally(SignificanceStatistic statistic) const {
    SignificanceTally tally;
    tally.controls = controls;
    if (statistic == SignificanceStatistic::kBestProximity) {
        for (const BestMatrix& best : bests) {
            tally.k += AtLeastAsCompact(best, real) ? 1 : 0;
            // Two missing bests compare equal, so they count as a tie.
            tally.ties += best == real ? 1 : 0;
        }
    } else {
        for (const std::int64_t count : compacts) {
            // A control with as many or more compact matrices than the real text counts toward k.
            tally.k += count >= realCompact ? 1 : 0;
            tally.ties += count == realCompact ? 1 : 0;
        }
    }
    return tally;
}

} // namespace tavlon
