#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz, clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz and runs each in turn, niced.
#
#     bash scripts/fuzz.sh SECONDS [TARGET...]
#
# SECONDS > 0: each target fuzzes that long, starting from its committed seeds
# (tests/fuzz/corpus/TARGET) and what earlier runs found (build-fuzz/corpus/TARGET);
# the number of inputs each ran is printed at the end. A finding stops the
# script; the input that did it is kept in build-fuzz/findings/TARGET.
# TONVEX_FUZZ_RUNS=N ends each target after N inputs when that comes first.
# SECONDS = 0: each target runs once over its committed seeds (what the test
# command does).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift

export CCACHE_BASEDIR="$PWD"
# -O1 with line tables: fast to build, and what libFuzzer's sanitizers are tuned for.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DTONVEX_FUZZ=ON -DTONVEX_BUILD_TESTS=OFF -DTONVEX_BUILD_BENCH=OFF >/dev/null
nice -n 10 cmake --build build-fuzz --target TonvexFuzzers -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# JUCE keeps a few objects for the process's life; libFuzzer's leak check would
# report them at exit as if an input had leaked them.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

# A home folder of their own, so that nothing a target runs can reach the user's files.
fuzz_home="$(mktemp -d /tmp/tonvex-fuzz-home-XXXXXX)"
trap 'rm -rf "$fuzz_home"' EXIT
export HOME="$fuzz_home"

summary=()
for target in "${targets[@]}"; do
    seeds="tests/fuzz/corpus/$target"
    work="build-fuzz/corpus/$target"
    findings="build-fuzz/findings/$target"
    mkdir -p "$work" "$findings"
    log="build-fuzz/$target.log"

    if [ "$seconds" = 0 ]; then
        nice -n 10 "build-fuzz/tests/fuzz/$target" -runs=0 "$seeds" >"$log" 2>&1 \
            || { cat "$log" >&2; echo "$target failed on its seeds" >&2; exit 1; }
        summary+=("$target: $(ls "$seeds" | wc -l) seeds passed")
        continue
    fi

    echo "Fuzzing $target for $seconds s..."
    nice -n 10 "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -runs="${TONVEX_FUZZ_RUNS:--1}" -print_final_stats=1 \
        -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$findings/" \
        "$work" "$seeds" >"$log" 2>&1 \
        || { tail -60 "$log" >&2; echo "$target found a fault: see $findings" >&2; exit 1; }
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo "$seconds")
    summary+=("$target: $runs inputs in $took s, no finding")
done

printf '%s\n' "${summary[@]}"
