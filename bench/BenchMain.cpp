#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include "device/storage/DataFolder.h"

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile dataFolder;
    dataFolder.getFile().createDirectory();
    DataFolder::setBaseForTesting (dataFolder.getFile());

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    dataFolder.getFile().deleteRecursively();
    return 0;
}
