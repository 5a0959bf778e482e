#!/usr/bin/env bash
# Fails when a C++ file of the repository drifts from .clang-format; prints the files that do.
# Usage: scripts/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
drifted=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(cpp|h):' | sort -u | tr -d ':' || true)
if [ -n "$drifted" ]; then
    echo "These files are not formatted with .clang-format (scripts/check_format.sh --fix formats them):" >&2
    echo "$drifted" >&2
    exit 1
fi
