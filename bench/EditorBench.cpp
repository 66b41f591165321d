#include <benchmark/benchmark.h>

#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"

// Opening the editor (building the main component and painting it the first
// time) and the refresh that follows every program change.

namespace
{
    struct FixedDisplay
    {
        FixedDisplay()  { MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 }); }
        ~FixedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    juce::Image firstPaint (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }
}

static void openEditor (benchmark::State& state)
{
    FixedDisplay display;
    TonvexAudioProcessor processor;

    for (auto _ : state)
    {
        MainComp main (processor);
        benchmark::DoNotOptimize (firstPaint (main).getPixelAt (60, 20));
    }
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);

static void refreshAfterProgramChange (benchmark::State& state)
{
    FixedDisplay display;
    TonvexAudioProcessor processor;
    MainComp main (processor);
    auto& lcd = main.getEditorPanel().getDisplay();
    int program = 0;

    for (auto _ : state)
    {
        processor.getController().setCurrentProgramNumber (program++ % 99);
        main.handleDeviceEvent (DeviceEvent::refresh());
        benchmark::DoNotOptimize (firstPaint (lcd).getPixelAt (20, 10));
    }
}
BENCHMARK (refreshAfterProgramChange)->Unit (benchmark::kMicrosecond);
