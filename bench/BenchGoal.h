#pragma once

// The goal a benchmark is measured against, declared next to the benchmark
// itself. It travels as the benchmark's label ("goal: ..."); scripts/bench.sh
// reads it from the run's JSON output and says whether the figure meets it.
//
//     BenchGoal::set (state, "time <= 5.33 us");            time per iteration
//     BenchGoal::set (state, "time <= 1.0 x openGeneric");  a ratio to another benchmark of the same run
//     BenchGoal::set (state, "time <= 0.0005 x 10.667 ms"); a share of a fixed duration
//     BenchGoal::set (state, "handoff_ms <= 2");            a counter of the benchmark
//     BenchGoal::set (state, "time <= 150 ms; time <= 1.0 x openGeneric");   several goals
//
// "time" is the CPU time per iteration, or the real (or manual) time for a
// benchmark registered with UseRealTime() or UseManualTime(). Units: ns, us,
// ms, s. The operator is <= or >=.

#include <benchmark/benchmark.h>
#include <string>

namespace BenchGoal
{
    inline void set (benchmark::State& state, const std::string& goals)
    {
        state.SetLabel ("goal: " + goals);
    }
}
