#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang in build-fuzz/ and runs each
# for SECONDS (default 60; .ci/run gives each 20), one after the other on one core, with its seed folder as the
# starting corpus. New inputs the fuzzer finds go to a scratch corpus in build-fuzz/, never
# into the seeds; crashing inputs land in fuzz/crashes/<target>/ (not committed).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: min_skip_file saved_words import_index language dictionary verse_index line_index
#          significance_run import_source
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(min_skip_file saved_words import_index language dictionary verse_index line_index
    significance_run import_source)
fi

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVLON_SANITIZE=ON -DTAVLON_FUZZ=ON -DTAVLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

status=0
for target in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$target"
  crashes="$ROOT/fuzz/crashes/$target"
  mkdir -p "$work" "$crashes"
  echo "== $target: ${SECONDS_EACH}s" >&2
  # Reads the seeds, writes what it learns into the scratch corpus only.
  if ! "$BUILD/bin/fuzz_$target" "$work" "$ROOT/fuzz/seeds/$target" \
      -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
      2>"$BUILD/$target.log"; then
    echo "fuzz.sh: $target found a crash; see $crashes and $BUILD/$target.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$BUILD/$target.log" >&2 || true
done
exit $status
