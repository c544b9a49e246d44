#!/usr/bin/env bash
# scripts/package_check.sh
# The Debian package as a user meets it, on a Debian machine as root: builds it
# (scripts/package.sh), installs it with apt, runs tavlon-cli and the desktop program (offscreen)
# from the installed copy, checks the manuals, the bash completion, the desktop entry and the
# software centre's entry, purges the package and checks that no file of it is left.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "scripts/package_check.sh installs a package: run it as root." >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

say() { printf 'package_check: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

started=$SECONDS
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
deb="$(TAVLON_JOBS=2 "$ROOT/scripts/package.sh" "$ROOT/build-package")"
say "package built in $((SECONDS - started)) s: $deb"

# The checkers (man-db and bash-completion are not on a bare machine).
checkers=(man-db bash-completion appstream desktop-file-utils)
missing=()
for pkg in "${checkers[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
    { apt-get update >&2 && apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
fi

# The files of the system, except what apt, dpkg and the caches change on every install.
snapshot() {
  find /usr /etc /opt /var/lib -xdev \
    \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/lib/ucf -o -path /var/lib/man-db \
       -o -path /etc/ld.so.cache \) -prune -o -print 2>/dev/null | LC_ALL=C sort
}

# A first install brings the dependencies, which stay; the comparison is of the package alone.
apt-get install -y "$deb" >&2 || fail "apt-get install $deb"
apt-get purge -y tavlon >&2 || fail "apt-get purge tavlon"
snapshot >"$work/before"
apt-get install -y "$deb" >&2 || fail "apt-get install $deb"

# The programs on the PATH, from the installed copy, for a user with a fresh home.
[ "$(command -v tavlon-cli)" = /usr/bin/tavlon-cli ] || fail "tavlon-cli is not on the PATH"
[ "$(command -v tavlon)" = /usr/bin/tavlon ] || fail "tavlon is not on the PATH"
user_home="$work/home"
mkdir -p "$user_home"
run() { env -u TAVLON_HOME HOME="$user_home" XDG_DATA_HOME="$user_home/.local/share" \
          XDG_CONFIG_HOME="$user_home/.config" "$@"; }
run tavlon-cli info >"$work/info" || fail "tavlon-cli info"
grep -q $'^Verses\t23213 in 39 books$' "$work/info" || fail "tavlon-cli info: $(cat "$work/info")"
run tavlon-cli els --range genesis תורה --skips 50:50 >"$work/els" || fail "tavlon-cli els"
[ -s "$work/els" ] || fail "tavlon-cli els found nothing"
say "tavlon-cli els --range genesis תורה --skips 50:50: $(wc -l <"$work/els") results"
run tavlon-cli help --man >/dev/null || fail "tavlon-cli help --man"

# The desktop program as the menu starts it (the entry's Exec), offscreen: it opens its main
# window, saves a picture of it and ends.
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/tavlon.desktop)"
[ "$exec_line" = tavlon ] || fail "the menu entry starts '$exec_line'"
run env QT_QPA_PLATFORM=offscreen "$exec_line" --open main --screenshot "$work/main.png" \
  --delay 500 || fail "tavlon did not start and end cleanly"
[ -s "$work/main.png" ] || fail "tavlon saved no picture of its window"

# The manuals, and the completion of commands, options, ranges and languages.
for page in tavlon-cli tavlon; do
  man -P cat "$page" 2>/dev/null | grep -q -- '--home' || fail "man $page"
done
man -P cat tavlon-cli 2>/dev/null | grep -q -- '--skips' || fail "man tavlon-cli lacks els --skips"
complete_line() { # the words bash offers after the line given
  run bash -c 'source /usr/share/bash-completion/bash_completion
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _completion_loader tavlon-cli; _tavlon_cli tavlon-cli; printf "%s\n" "${COMPREPLY[@]}"' \
    bash "$@"
}
complete_line tavlon-cli e | grep -qx els || fail "completion of commands"
complete_line tavlon-cli els --sk | grep -qx -- --skips || fail "completion of options"
complete_line tavlon-cli els --range gen | grep -qx genesis || fail "completion of ranges"
complete_line tavlon-cli import --language eng | grep -qx english || fail "completion of languages"

# The validators on the installed files.
desktop-file-validate /usr/share/applications/tavlon.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.merrowind.Tavlon.metainfo.xml ||
  fail "appstreamcli validate"
# The software centre's newest release is the one packaged.
version="$(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\"" /usr/share/metainfo/org.merrowind.Tavlon.metainfo.xml ||
  fail "the metainfo's releases lack $version"

# Removed, nothing of it stays.
apt-get purge -y tavlon >&2 || fail "apt-get purge tavlon"
snapshot >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
  cat "$work/left" >&2
  fail "the purge left files behind"
fi
[ ! -e /usr/share/tavlon ] && [ ! -e /usr/lib/tavlon ] || fail "the package's folders stayed"
say "every check passed in $((SECONDS - started)) s"
