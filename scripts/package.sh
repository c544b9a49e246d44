#!/usr/bin/env bash
# scripts/package.sh [OUT_DIR]
# Builds the Debian package tavlon_VERSION_ARCH.deb into OUT_DIR (default: the build folder)
# from a Release build of its own (build-package/, or $TAVLON_PACKAGE_BUILD): no sanitizers,
# no tests, only the programs, the corpus and the languages. Runs lintian on the package; an
# error fails the script, warnings are shown. Prints the package's path. As root on a fresh
# Debian machine it installs what it needs with apt.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=setup.sh
source "$ROOT/scripts/setup.sh"

build="${TAVLON_PACKAGE_BUILD:-$ROOT/build-package}"
out="${1:-$build}"

# What packaging adds to the build's own packages: dpkg-shlibdeps (dpkg-dev), the manual of
# the desktop program (help2man), lintian.
TAVLON_APT_PACKAGES+=(dpkg-dev file help2man lintian)
tavlon_install_packages
wlc="$(tavlon_fetch_morphhb)" || { tavlon_say "Could not fetch the morphhb package."; exit 1; }

mkdir -p "$build" "$out"
log="$build/package.log"
started=$SECONDS
tavlon_say "Building the package in $build (log: $log)..."
# Only what the package holds is built (no tests, no benchmarks): CPack's install then must not
# build everything first.
if ! { cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVLON_BUILD_TESTS=OFF \
         -DTAVLON_SANITIZE=OFF -DTAVLON_TSAN=OFF -DTAVLON_WERROR=OFF -DTAVLON_FUZZ=OFF \
         -DTAVLON_PACKAGE=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
         -DCMAKE_INSTALL_PREFIX=/usr -DTAVLON_WLC_DIR="$wlc" &&
       cmake --build "$build" -j"${TAVLON_JOBS:-2}" --target tavlon tavlon-cli tavlon-picture \
         corpus languages tavlon-cli-doc tavlon-doc tavlon-changelog &&
       (cd "$build" && cpack -G DEB -B "$out/cpack"); } >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  tavlon_say "The package build failed; the whole log is in $log"
  exit 1
fi
deb="$(ls -t "$out"/cpack/tavlon_*.deb | head -n 1)"
mv -f "$deb" "$out/"
deb="$out/$(basename "$deb")"
tavlon_say "Built $deb in $((SECONDS - started)) s."

# lintian: errors fail, warnings are listed.
lint="$build/lintian.log"
lintian --no-tag-display-limit "$deb" >"$lint" 2>&1 || true
cat "$lint" >&2
if grep -q '^E: ' "$lint"; then
  tavlon_say "lintian found errors in $deb"
  exit 1
fi
printf '%s\n' "$deb"
