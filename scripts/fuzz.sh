#!/usr/bin/env bash
# Builds the file readers' fuzz targets (tests/fuzz/fuzz_*.cpp) with clang, libFuzzer and the
# address and undefined-behaviour sanitizers, and runs each for SECONDS (default 120) from its
# seed corpus and the spreadsheet fixtures. Inputs that crash are left in build/fuzz/<target>.crashes/.
# Usage: scripts/fuzz.sh [SECONDS] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
command -v clang++ >/dev/null || { echo "clang++ is missing (Debian package clang)"; exit 1; }

out=build/fuzz
mkdir -p "$out/objects"
flags=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -Isrc -Itests/fuzz
       $(pkg-config --cflags Qt6Core Qt6Core5Compat libarchive expat libgsf-1 libxml-2.0))
libs=($(pkg-config --libs Qt6Core Qt6Core5Compat libarchive expat libgsf-1 libxml-2.0))

# The readers and the little of common/ they use, compiled once for every target.
sources=(src/spreadsheet/*.cpp src/common/csv_text.cpp src/common/gbk.cpp)
objects=()
for source in "${sources[@]}"; do
    [[ "$source" == *xlsx_writer.cpp ]] && continue
    object="$out/objects/$(echo "$source" | tr / _).o"
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ]; then
        clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object"
    fi
    objects+=("$object")
done

status=0
for target in "${targets[@]}"; do
    clang++ "${flags[@]}" -fsanitize=fuzzer "tests/fuzz/$target.cpp" "${objects[@]}" "${libs[@]}" -o "$out/$target"
    work="$out/$target.corpus"
    mkdir -p "$work" "$out/$target.crashes"
    echo "== $target: ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$out/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
        -artifact_prefix="$out/$target.crashes/" "$work" "tests/fuzz/corpus/$target" tests/spreadsheet/fixtures \
        2>"$out/$target.log"; then
        echo "   failed: see $out/$target.log and $out/$target.crashes/"
        tail -n 30 "$out/$target.log"
        status=1
    else
        grep -E '^#[0-9]+.*DONE' "$out/$target.log" | tail -n 1 || tail -n 2 "$out/$target.log"
    fi
done
exit $status
