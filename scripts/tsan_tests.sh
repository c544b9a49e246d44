#!/usr/bin/env bash
# The core tests under ThreadSanitizer: builds the core test program alone in build-tsan/
# (RelWithDebInfo, TAVLON_TSAN=ON) and runs it. Any race or lock-order report fails the run.
# The tests that need the real corpus skip here (TAVLON_TEST_CORPUS is not set): the threads
# are the same on the small fixtures, and the big text would only make TSan slow.
#   scripts/tsan_tests.sh [GTEST_FILTER]
# Run after ./test.sh has installed what the build needs.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-tsan"
FILTER="${1:-*}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

start=$SECONDS
mkdir -p "$BUILD"
LOG="$BUILD/tsan_build.log"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLON_TSAN=ON \
  -DTAVLON_SANITIZE=OFF -DTAVLON_BUILD_TESTS=ON "${launcher[@]}" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >"$LOG" 2>&1 \
  || { cat "$LOG" >&2; echo "tsan_tests.sh: configuring $BUILD failed" >&2; exit 1; }
# Test discovery waits for ctest (PRE_TEST): this script runs the program itself, and a
# discovery run at build time would only run it once more.
cmake --build "$BUILD" --target tavlon_core_tests -j"$(nproc)" >>"$LOG" 2>&1 \
  || { tail -n 60 "$LOG" >&2; echo "tsan_tests.sh: building failed; see $LOG" >&2; exit 1; }
echo "tsan_tests.sh: built in $((SECONDS - start))s" >&2

# halt_on_error: the first report ends the program with a failure, so a race cannot scroll
# past among tests that pass.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
unset TAVLON_TEST_CORPUS
"$BUILD/bin/tavlon_core_tests" --gtest_filter="$FILTER" --gtest_brief=1
echo "tsan_tests.sh: done in $((SECONDS - start))s" >&2
