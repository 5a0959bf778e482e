#!/usr/bin/env bash
# Configures and builds into build/<type>, printing the compiler's output only when it fails.
# Usage: scripts/build.sh Release|RelWithDebInfo [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-RelWithDebInfo}"
shift || true
dir="build/${type,,}"
log="$dir/build.log"
mkdir -p "$dir"
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" >"$log" 2>&1 || { cat "$log"; exit 1; }
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
if ! cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)" "${targets[@]}" >"$log" 2>&1; then
    grep -E -B2 -A6 'error|Error' "$log" | head -n 120
    exit 1
fi
