#!/usr/bin/env bash
# Checks that every C++ file of src/ tests/ bench/ fuzz/ tools/ is formatted as .clang-format
# says, with Debian's clang-format 14 (other versions break some lines differently). Changes
# nothing: lists the files that would change and exits 1, or exits 0 when none would.
#   scripts/check_format.sh            (CLANG_FORMAT=... names another clang-format)
# To format a file: clang-format-14 -i FILE
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

CLANG_FORMAT="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check_format.sh: $CLANG_FORMAT is needed (as root: apt-get install clang-format-14)" >&2
  exit 2
fi

mapfile -d '' files < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) \
  -print0 | sort -z)
# One clang-format for all files; it names each file that would change in a line
# "FILE:LINE:COL: error: code should be clang-formatted".
status=0
output="$(printf '%s\0' "${files[@]}" |
  xargs -0 "$CLANG_FORMAT" --style=file --dry-run --Werror --ferror-limit=1 2>&1)" || status=$?
mapfile -t unformatted < <(printf '%s\n' "$output" |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check_format.sh: ${#unformatted[@]} of ${#files[@]} files are not formatted as .clang-format says:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Format them with: $CLANG_FORMAT -i FILE..." >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  # clang-format itself failed (a bad .clang-format, a file it cannot read).
  printf '%s\n' "$output" >&2
  echo "check_format.sh: $CLANG_FORMAT failed" >&2
  exit 2
fi
echo "check_format.sh: all ${#files[@]} files are formatted" >&2
