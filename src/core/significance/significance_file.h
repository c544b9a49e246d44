#pragma once
// A significance run as JSON: what `tavlon-cli significance --json` prints, and what merge
// reads back from the parts of a run made on other machines. Each best is kept as the whole
// number it is compared as (the squared distance), beside its proximity for plotting.

#include "significance/significance_run.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlon {

// One object on one line: what was tested (words, range, options, kind, controlText for windows
// of another text, seed, controls N, part "I/K", first: the index of the first control held);
// best proximity: real and realProximity (null when the real text has no result), k, ties, p
// and midP (p and midP only when the whole run is held); compact matrices: threshold and
// thresholdProximity (the bound, null when there is none), realCompact, compactK, compactTies,
// compactP and compactMidP; then one entry per control held: bests and proximities (null for
// none) and compacts.
std::string EncodeSignificanceJson(const SignificanceResult& result);

// Reads what EncodeSignificanceJson wrote (other members are ignored); nothing, with the
// reason in error, for anything else.
std::optional<SignificanceResult> ParseSignificanceJson(std::string_view text, std::string* error);

// The most controls a run may have.
inline constexpr std::int64_t kMaxSignificanceControls = 100000000;
// How many bytes a file EncodeSignificanceJson wrote can hold at most, from its beginning
// (head: its first bytes, where "controls" stands): the fixed members and the longest best and
// proximity for each of its controls. Without a run's size in head, that of the largest run.
// A larger file is not a part of that run, and need not be read to be refused.
std::uint64_t MaxSignificanceFileBytes(std::string_view head);

} // namespace tavlon
