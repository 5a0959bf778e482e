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
launcher=()
if command -v ccache >/dev/null; then
    # Paths below the checkout are hashed relative to it, so clones and work trees share the cache.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Configured on every call: a test or source file added since the last call is a new target.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" >"$log" 2>&1 || { cat "$log"; exit 1; }
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
if ! cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)" "${targets[@]}" >"$log" 2>&1; then
    # Compiler errors with their context; otherwise (an unknown target, a CMake failure) the log's end.
    grep -E -B2 -A6 'error|Error' "$log" | head -n 120 || true
    grep -q -E 'error|Error' "$log" || tail -n 20 "$log"
    exit 1
fi
