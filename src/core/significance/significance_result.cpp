// The statistic of a significance run, apart from running it: what the file reader and the
// chart need without the search engines.

#include "significance/significance_run.h"

#include <algorithm>
#include <cmath>

namespace tavlon {

double ProximityOf(std::uint64_t squared) {
    return std::sqrt(static_cast<double>(squared));
}

bool AtLeastAsCompact(const BestMatrix& control, const BestMatrix& real) {
    if (!real)
        return true;
    return control && *control <= *real;
}

int SignificanceResult::K() const {
    return static_cast<int>(std::count_if(bests.begin(), bests.end(), [this](const BestMatrix& b) {
        return AtLeastAsCompact(b, real);
    }));
}

double SignificanceResult::P() const {
    return double(K() + 1) / double(controls + 1);
}

} // namespace tavlon
