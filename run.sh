#!/usr/bin/env bash
# ./run.sh [ARGS]: sets up and builds Tavlon (Release, in build/), then runs it. With arguments
# it runs `tavlon-cli ARGS`; without, the desktop program `tavlon`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
BUILD="$TAVLON_ROOT/build"
tavlon_setup "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTAVLON_BUILD_TESTS=OFF
if [ $# -gt 0 ]; then
  exec "$BUILD/bin/tavlon-cli" "$@"
elif [ -x "$BUILD/bin/tavlon" ]; then
  exec "$BUILD/bin/tavlon"
else
  exec "$BUILD/bin/tavlon-cli" help
fi
