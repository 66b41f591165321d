#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, device,
# host (the built VST3 bundle loaded by a host) and editor tests under Xvfb,
# then the tests again under AddressSanitizer + UndefinedBehaviorSanitizer
# (with the fuzz targets over their seeds) and under ThreadSanitizer.
# --no-sanitizers leaves the sanitizer builds out (a quicker run while working).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers=1
[ "${1:-}" = "--no-sanitizers" ] && sanitizers=0

bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2

run_gui() { xvfb-run -a -s "-screen 0 1920x1200x24" "$@"; }

# The JACK MIDI tests and benchmarks get a JACK server of their own
# (scripts/jack-server.sh).
#
# Every test and benchmark program runs in a temporary home folder of its own
# (it sets $HOME itself before anything else), so the user's data folder is
# never read, written or deleted.
#
# TONVEX_JACK_REPEAT=N runs the JACK link tests N times more in a row at the end.
source scripts/jack-server.sh
start_jack build/jackd.log

run_gui build/tests/TonvexTests
run_gui build/tests/TonvexHostTests
# The bundle in a third-party host: Ardour's headless session runner, an instrument sweep
# with the lane in manual and in Touch mode (about 30 s).
bash scripts/ardour-sweep.sh build 1
# The benchmarks once, briefly: a benchmark that cannot measure fails the run (times
# are judged by scripts/bench.sh, on a quiet machine).
build/bench/TonvexBench --benchmark_min_time=0.01 --benchmark_out=build/bench-check.json --benchmark_out_format=json >/dev/null
build/bench/TonvexHostBench --benchmark_out=build/bench-host-check.json --benchmark_out_format=json >/dev/null
python3 scripts/bench_report.py --failures build/bench-check.json build/bench-host-check.json

repeat="${TONVEX_JACK_REPEAT:-0}"
if [ "$repeat" -gt 0 ]; then
    run_gui build/tests/TonvexTests --gtest_filter='JackLink*.*:JackInstances.*' --gtest_repeat="$repeat" --gtest_break_on_failure
    run_gui build/tests/TonvexHostTests --gtest_filter='HostJack.*' --gtest_repeat="$repeat" --gtest_break_on_failure
fi

echo "The tests passed ($SECONDS s so far)."

if [ "$sanitizers" = 0 ]; then
    echo "All tests passed in $SECONDS s (sanitizer runs left out)."
    exit 0
fi

# The sanitizers: AddressSanitizer with UndefinedBehaviorSanitizer over every
# test but the editor's, ThreadSanitizer over the device tests (the JACK link
# included) and the host tests (the bundle built with it too). Each is a build
# of its own at -O1 with line tables only; ccache keeps the rebuilds cheap.
sanitized_build()
{
    local kind="$1" dir="$2"; shift 2
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1 -DNDEBUG" -DTONVEX_SANITIZE="$kind" -DTONVEX_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" -j2 --target "$@"
}

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp"
non_gui_tests='-Editor*:Pages*'

sanitized_build "address,undefined" build-asan TonvexTests TonvexFuzzReplay
run_gui build-asan/tests/TonvexTests --gtest_filter="$non_gui_tests"

# The fuzz targets, once over each of their committed seeds (scripts/fuzz.sh fuzzes).
build-asan/tests/fuzz/TonvexFuzzReplay tests/fuzz/corpus
echo "AddressSanitizer and UndefinedBehaviorSanitizer runs clean ($SECONDS s so far)."

sanitized_build "thread" build-tsan TonvexTests TonvexHostTests
run_gui build-tsan/tests/TonvexTests --gtest_filter="$non_gui_tests:CrashSafeFiles*"
# A program built without ThreadSanitizer (the third-party scanner) cannot load a bundle built with it.
run_gui build-tsan/tests/TonvexHostTests --gtest_filter='-HostIdentity.ThirdPartyScannerListsThePlugin'

echo "ThreadSanitizer run clean. All tests passed in $SECONDS s."
