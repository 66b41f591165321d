#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include "tests/TemporaryHome.h"

// Benchmarks run in a temporary home folder, so that nothing they start
// touches the user's files.
int main (int argc, char** argv)
{
    const TemporaryHome home;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    return 0;
}
