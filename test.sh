#!/usr/bin/env bash
# ./test.sh: the same set-up as ./run.sh, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer where a compiler warning is an error, then every test (unit,
# integration on the real corpus, cli, gui).
# Arguments go to ctest: ./test.sh -L unit runs the unit tests alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
TAVLON_APT_PACKAGES+=("${TAVLON_CHECK_APT_PACKAGES[@]}")
BUILD="$TAVLON_ROOT/build-test"
tavlon_setup "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLON_SANITIZE=ON -DTAVLON_BUILD_TESTS=ON \
  -DTAVLON_WERROR=ON
cd "$BUILD"
exec ctest --output-on-failure -j"$(nproc)" "$@"
