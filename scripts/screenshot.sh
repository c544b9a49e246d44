#!/usr/bin/env bash
# scripts/screenshot.sh OUT.png [NAME] [--build DIR] [--delay MS]
# Starts tavlon under a virtual X server at 1280x800, opens the named window or dialog (see
# `tavlon --help` for the names; none: the main window), waits, and saves a PNG of the screen.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="" name="" build="$ROOT/build" delay=2500
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --delay) delay="$2"; shift 2 ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) if [ -z "$out" ]; then out="$1"; else name="$1"; fi; shift ;;
  esac
done
[ -n "$out" ] || { echo "usage: scripts/screenshot.sh OUT.png [NAME] [--build DIR]" >&2; exit 1; }
program="$build/bin/tavlon"
[ -x "$program" ] || { echo "No program at $program: run ./run.sh first." >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)." >&2; exit 1; }
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

args=(--screenshot "$out" --delay "$delay")
[ -n "$name" ] && args+=(--open "$name")
# The settings of a look stay out of the user's own.
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
# The imported-text windows show a library that this script imports itself (licence texts
# that Debian ships), into a copy of the program folder, so no real library is touched.
case "$name" in select-import|els-imported|matrix-imported|text-source)
  source_home="${TAVLON_HOME:-$build/bin}"
  home="$config/home"
  mkdir -p "$home"
  for f in Tanach.dat Tanach.idx Bible.dat Bible.idx; do ln -s "$source_home/$f" "$home/$f"; done
  [ -d "$source_home/lang" ] && cp -r "$source_home/lang" "$home/lang"
  "$build/bin/tavlon-cli" import --home "$home" --language english \
    --title "GNU General Public License, version 3" /usr/share/common-licenses/GPL-3 >/dev/null
  [ "$name" = select-import ] && "$build/bin/tavlon-cli" import --home "$home" \
    --language english --title "Apache License 2.0" /usr/share/common-licenses/Apache-2.0 >/dev/null
  export TAVLON_HOME="$home"
  ;;
esac
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" "$program" "${args[@]}"
echo "$out"
