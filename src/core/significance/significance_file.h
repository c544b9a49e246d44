#pragma once
// A significance run as JSON: what `tavlon-cli significance --json` prints, and what merge
// reads back from the parts of a run made on other machines. Each best is kept as the whole
// number it is compared as (the squared distance), beside its proximity for plotting.

#include "significance/significance_run.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

// One object on one line: kind, seed, controls (N), first (the index of the first control
// held), real and realProximity (null when the real text has no result), k, p (only when the
// whole run is held), bests and proximities (one per control held, null for none).
std::string EncodeSignificanceJson(const SignificanceResult& result);

// Reads what EncodeSignificanceJson wrote (other members are ignored); nothing, with the
// reason in error, for anything else.
std::optional<SignificanceResult> ParseSignificanceJson(std::string_view text, std::string* error);

} // namespace tavlon
