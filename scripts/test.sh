#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, device,
# host (the built VST3 bundle loaded by a host) and editor tests under Xvfb.
# With --sanitizers it also builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and with ThreadSanitizer, and runs the non-GUI
# tests in both (each is a full build of its own).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers=0
[ "${1:-}" = "--sanitizers" ] && sanitizers=1

bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2

run_gui() { xvfb-run -a -s "-screen 0 1920x1200x24" "$@"; }

# The JACK MIDI tests and benchmarks need a running JACK server: they get one
# of their own, with the dummy back end (no sound hardware needed), so that
# they never meet a server the user runs; it stops again when the tests are
# done. The server's name is fixed (TONVEX_JACK_SERVER overrides it): JACK
# keeps at most eight server registrations, and one left behind by a killed
# run is reclaimed only by a server of the same name. Real-time scheduling
# where the machine allows it (jackd carries on without it otherwise) and a
# period of 512 frames; the server still misses periods on a busy machine, and
# then drops and repeats MIDI events: the link must survive that, so the
# script says how many XRuns the server reported while the tests ran.
#
# Every test and benchmark program runs in a temporary home folder of its own
# (it sets $HOME itself before anything else), so the user's data folder is
# never read, written or deleted.
#
# TONVEX_JACK_REPEAT=N runs the JACK link tests N times more in a row at the end.
export JACK_DEFAULT_SERVER="${TONVEX_JACK_SERVER:-tonvex-test}"
export JACK_NO_START_SERVER=1
jack_running() { jack_lsp >/dev/null 2>&1; }
jackd_pid=""
stop_jack() { if [ -n "$jackd_pid" ]; then kill "$jackd_pid" 2>/dev/null || true; wait "$jackd_pid" 2>/dev/null || true; fi; }
report_xruns() { [ -f build/jackd.log ] && echo "The tests' JACK server reported $(grep -ci xrun build/jackd.log || true) XRuns."; }
trap 'stop_jack; report_xruns' EXIT
if jack_running; then
    echo "A JACK server named $JACK_DEFAULT_SERVER is already running; set TONVEX_JACK_SERVER to another name." >&2
    exit 1
fi
jackd -n "$JACK_DEFAULT_SERVER" -R -d dummy -r 48000 -p 512 >build/jackd.log 2>&1 &
jackd_pid=$!
for _ in $(seq 50); do jack_running && break; sleep 0.2; done
if ! jack_running; then
    echo "The tests' JACK server did not start (build/jackd.log):" >&2
    cat build/jackd.log >&2
    exit 1
fi

run_gui build/tests/TonvexTests
run_gui build/tests/TonvexHostTests
# The bundle in a third-party host: Ardour's headless session runner, an instrument sweep
# with the lane in manual and in Touch mode (about 30 s).
bash scripts/ardour-sweep.sh build 1
build/bench/TonvexBench --benchmark_min_time=0.01 >/dev/null
build/bench/TonvexHostBench >/dev/null

repeat="${TONVEX_JACK_REPEAT:-0}"
if [ "$repeat" -gt 0 ]; then
    run_gui build/tests/TonvexTests --gtest_filter='JackLink.*:JackInstances.*' --gtest_repeat="$repeat" --gtest_break_on_failure
    run_gui build/tests/TonvexHostTests --gtest_filter='HostJack.*' --gtest_repeat="$repeat" --gtest_break_on_failure
fi

if [ "$sanitizers" = 1 ]; then
    for kind in "address,undefined" "thread"; do
        dir="build-${kind%%,*}"
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVEX_SANITIZE="$kind" -DTONVEX_BUILD_BENCH=OFF >/dev/null
        cmake --build "$dir" --target TonvexTests -j2
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 TSAN_OPTIONS=halt_on_error=1 \
            run_gui "$dir/tests/TonvexTests" --gtest_filter='-Editor*:Jack*'
    done
fi

echo "All tests passed."
