#!/usr/bin/env bash
# Shared set-up of ./run.sh and ./test.sh, sourced by both. Installs what is missing on
# Debian 12 (as root), fetches the morphhb data package once into a cache, then configures and
# builds one build tree, the corpus included.
#   tavlon_setup BUILD_DIR [cmake options...]
# Set-up messages go to standard error so that a command's own output stays clean.

TAVLON_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the corpus need.
TAVLON_APT_PACKAGES=(
  g++ cmake make pkg-config ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev
  sword-text-kjv libsword-utils
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
  culmus fonts-sil-ezra fonts-dejavu-core
  xvfb xauth
)
# What ./test.sh adds for the checks of .ci/run: the format check's clang-format, and
# pdftotext, with which the printing tests read a printed page back, rsvg-convert, with which
# the picture tests draw an SVG as another program would, AbiWord, with which the report
# tests read an RTF report as another word processor does, and clang with libFuzzer for the
# fuzz targets.
TAVLON_CHECK_APT_PACKAGES=(clang-format-14 poppler-utils librsvg2-bin abiword clang
  libclang-rt-14-dev)

MORPHHB_VERSION=2.0.2
MORPHHB_SHA256=018da8eb2db48fc89b17af2d944baae5749f373d38c6260aba2d089fb5c95244

tavlon_say() { printf '%s\n' "$*" >&2; }

tavlon_install_packages() {
  local missing=() pkg
  for pkg in "${TAVLON_APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  # npm may come with a nodejs that is not Debian's; any working npm will do.
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    tavlon_say "Tavlon needs Debian packages that are not installed. As root, run:"
    tavlon_say "  apt-get install -y --no-install-recommends ${missing[*]}"
    return 1
  fi
  tavlon_say "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get install -y --no-install-recommends "${missing[@]}" >&2; then
    apt-get update >&2 && apt-get install -y --no-install-recommends "${missing[@]}" >&2
  fi
}

# Prints the wlc/ folder of the morphhb package, fetching the package on first use. The tarball
# is kept in the user's cache, checked by its hash, so clones and second runs do not download.
tavlon_fetch_morphhb() {
  local cache="${TAVLON_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tavlon}"
  local tarball="$cache/morphhb-$MORPHHB_VERSION.tgz"
  local dest="$TAVLON_ROOT/.deps/morphhb-$MORPHHB_VERSION"
  if [ ! -f "$dest/.complete" ]; then
    mkdir -p "$cache"
    if ! echo "$MORPHHB_SHA256  $tarball" | sha256sum -c --status 2>/dev/null; then
      tavlon_say "Fetching the npm package morphhb@$MORPHHB_VERSION (Hebrew text)..."
      rm -f "$tarball"
      (cd "$cache" && npm pack "morphhb@$MORPHHB_VERSION" --silent >/dev/null) || return 1
      if ! echo "$MORPHHB_SHA256  $tarball" | sha256sum -c --status; then
        tavlon_say "The downloaded morphhb package does not have the expected contents."
        rm -f "$tarball"
        return 1
      fi
    fi
    rm -rf "$dest"
    mkdir -p "$dest"
    tar -xzf "$tarball" -C "$dest" || return 1
    touch "$dest/.complete"
  fi
  printf '%s\n' "$dest/package/wlc"
}

# Configures and builds BUILD_DIR; the log goes to BUILD_DIR/setup.log and is shown on failure.
tavlon_setup() {
  local build="$1"
  shift
  tavlon_install_packages || return 1
  local wlc
  wlc="$(tavlon_fetch_morphhb)" || { tavlon_say "Could not fetch the morphhb package."; return 1; }
  mkdir -p "$build"
  local log="$build/setup.log"
  if ! { cmake -S "$TAVLON_ROOT" -B "$build" -DTAVLON_WLC_DIR="$wlc" "$@" &&
         cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    tavlon_say "The build failed; the whole log is in $log"
    return 1
  fi
}
