#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, device,
# host (the built VST3 bundle loaded by a host) and editor tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2

run_gui() { xvfb-run -a -s "-screen 0 1920x1200x24" "$@"; }

# The JACK MIDI tests and benchmark need a running JACK server: start one with
# the dummy back end (no sound hardware needed) unless one runs already, and
# stop it again when the tests are done. Real-time scheduling where the machine
# allows it (jackd carries on without it otherwise): a server that misses
# periods on a busy machine drops and repeats MIDI events. A period of 256
# frames keeps the round trips of the bank transfers short.
jack_running() { JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1; }
jackd_pid=""
stop_jack() { if [ -n "$jackd_pid" ]; then kill "$jackd_pid" 2>/dev/null || true; wait "$jackd_pid" 2>/dev/null || true; fi; }
trap stop_jack EXIT
if command -v jackd >/dev/null && ! jack_running; then
    jackd -R -d dummy -r 48000 -p 256 >build/jackd.log 2>&1 &
    jackd_pid=$!
    for _ in $(seq 50); do jack_running && break; sleep 0.2; done
    jack_running || echo "The JACK server did not start (see build/jackd.log): the JACK tests will be skipped."
fi

run_gui build/tests/TonvexTests
run_gui build/tests/TonvexHostTests
build/bench/TonvexBench --benchmark_min_time=0.01 >/dev/null
echo "All tests passed."
