#!/usr/bin/env bash
# Checks the project's own C++ files against .clang-format (Debian's clang-format 14); fails on any difference.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (scripts/install.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.c' '*.cc' '*.inl')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" -i
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" --dry-run --Werror 2>"$report"; then
  # The parallel runs' messages share one file and can interleave: each file is checked again on its own to
  # name the ones that differ. When none does, the code is formatted and what the tool said is shown.
  failed=0
  for file in "${files[@]}"; do
    if ! "$CLANG_FORMAT" --dry-run --Werror "$file" 2>/dev/null; then
      echo "not formatted: $file" >&2
      failed=1
    fi
  done
  if [ "$failed" = 1 ]; then
    echo "check-format: run 'bash scripts/check-format.sh --fix'" >&2
    exit 1
  fi
  echo "check-format: $CLANG_FORMAT failed in the parallel pass, but every file is formatted on its own; it said:" >&2
  head -c 4000 "$report" >&2
  echo >&2
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
