#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted by its
# .clang-format; with --fix, formats the files that are not.
set -euo pipefail
cd "$(dirname "$0")/.."
# The version CI installs: another one may format some lines otherwise.
FORMAT=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$FORMAT" -i "${files[@]}"
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$FORMAT" --dry-run -Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*: error:' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "Run scripts/check-format.sh --fix to format them." >&2
    exit 1
fi
