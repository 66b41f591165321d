#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include "../../tests/TemporaryHome.h"

// The bundle under test keeps its files in a temporary home folder.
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
