#include <benchmark/benchmark.h>

#include "host/ClockGenerator.h"

// One audio block of clock generation as the processor runs it: 512 samples at
// 48 kHz, transport playing on, clock on, the position advancing block by block.
static void ClockGeneratorProcessBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    ClockGenerator generator;
    generator.sendClock = true;

    juce::MidiBuffer buffer;
    buffer.ensureSize (2048);

    juce::AudioPlayHead::CurrentPositionInfo position;
    position.bpm = 120.0;
    position.isPlaying = true;

    const auto quartersPerBlock = blockSize * position.bpm / (60.0 * sampleRate);

    for (auto _ : state)
    {
        buffer.clear();
        generator.process (position, buffer, blockSize, sampleRate);
        benchmark::DoNotOptimize (buffer.data.getRawDataPointer());
        position.ppqPosition += quartersPerBlock;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (ClockGeneratorProcessBlock);
