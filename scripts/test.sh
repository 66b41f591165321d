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

run_gui build/tests/TonvexTests
run_gui build/tests/TonvexHostTests
build/bench/TonvexBench --benchmark_min_time=0.01 >/dev/null
echo "All tests passed."
