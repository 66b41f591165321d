#!/usr/bin/env bash
# Builds and runs every benchmark (bench/ and bench/host, with a JACK server of
# its own and the simulator program behind it) and writes one table of every
# figure with its goal and whether it is met: build/bench-report.md (also
# printed). Goals are declared next to each benchmark (bench/BenchGoal.h); a
# ratio goal is measured against the other benchmark in the same run.
#
#     bash scripts/bench.sh [--benchmark_filter=REGEX]
#
# Exits with 1 when a goal is missed. Run it on a quiet machine: the figures
# are times.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target TonvexBench TonvexHostBench p12sim

# The paced transfers (about six minutes) measure bank transfers against the time
# their bytes take on a DIN cable; TONVEX_PACED_BENCH=0 leaves them out.
export TONVEX_PACED_BENCH="${TONVEX_PACED_BENCH:-1}"

source scripts/jack-server.sh
start_jack build/jackd-bench.log

build/bench/TonvexBench --benchmark_out=build/bench.json --benchmark_out_format=json "$@"
build/bench/TonvexHostBench --benchmark_out=build/bench-host.json --benchmark_out_format=json "$@"

python3 scripts/bench_report.py build/bench-report.md build/bench.json build/bench-host.json
