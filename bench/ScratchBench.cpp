/*
 * Times the editor in parts: building the main component, its panel or its keyboard on their own,
 * and painting the whole main component or one of its children into an offscreen image sized once
 * before the loop.
 */
#include <benchmark/benchmark.h>
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    // Pins the display area to 1920 x 1200 for its lifetime and clears it again on destruction, so
    // sizes laid out under it do not depend on the machine's screen.
    struct FixedDisplay2
    {
        FixedDisplay2()  { MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 }); }
        ~FixedDisplay2() { MainComp::setDisplayAreaForTesting ({}); }
    };
}

static void scratchConstructOnly (benchmark::State& state)
{
    FixedDisplay2 display;
    TonvexAudioProcessor processor;
    for (auto _ : state)
    {
        // Built and destroyed inside each round, so the time counts both the constructor and the
        // destructor.
        MainComp main (processor);
        benchmark::DoNotOptimize (main.getWidth());
    }
}
BENCHMARK (scratchConstructOnly)->Unit (benchmark::kMillisecond);

static void scratchPanelOnly (benchmark::State& state)
{
    TonvexAudioProcessor processor;
    for (auto _ : state)
    {
        EditorPanel panel (processor);
        benchmark::DoNotOptimize (panel.getWidth());
    }
}
BENCHMARK (scratchPanelOnly)->Unit (benchmark::kMillisecond);

static void scratchKeyboardOnly (benchmark::State& state)
{
    TonvexAudioProcessor processor;
    for (auto _ : state)
    {
        KeyBrd k (processor);
        benchmark::DoNotOptimize (k.getWidth());
    }
}
BENCHMARK (scratchKeyboardOnly)->Unit (benchmark::kMillisecond);

static void scratchPaintOnly (benchmark::State& state)
{
    FixedDisplay2 display;
    TonvexAudioProcessor processor;
    MainComp main (processor);
    juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
    for (auto _ : state)
    {
        // A fresh Graphics context per round paints over the same image, so only painting is
        // timed, not allocating the image.
        juce::Graphics g (image);
        main.paintEntireComponent (g, true);
    }
}
BENCHMARK (scratchPaintOnly)->Unit (benchmark::kMillisecond);

static void scratchPaintPanel (benchmark::State& state)
{
    FixedDisplay2 display;
    TonvexAudioProcessor processor;
    MainComp main (processor);
    // The panel is painted at the size MainComp laid it out with, not as a standalone component.
    auto& c = main.getEditorPanel();
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }
}
BENCHMARK (scratchPaintPanel)->Unit (benchmark::kMillisecond);

static void scratchPaintKeyboard (benchmark::State& state)
{
    FixedDisplay2 display;
    TonvexAudioProcessor processor;
    MainComp main (processor);
    auto& c = main.getKeyboard();
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }
}
BENCHMARK (scratchPaintKeyboard)->Unit (benchmark::kMillisecond);
