/*
 * Times processBlock of the plug-in's processor with the clock switched on against a processor
 * whose every callback is empty. Both run through the same runBlocks loop, so the gap between the
 * two results is the processor's own cost. runBlocks attaches a play head and prepares the
 * processor. It then feeds each block three MIDI events and moves the play head on before the next
 * block.
 */
#include <benchmark/benchmark.h>
#include "bench/BenchGoal.h"

#include "device/simulator/InstrumentSimulator.h"
#include "device/storage/PortFile.h"
#include "host/TonvexAudioProcessor.h"
#include "tests/PlayingHead.h"
#include "device/storage/DataFolder.h"

// processBlock as a host calls it: 512 samples at 48 kHz, transport playing,
// clock on, a few host MIDI events per block, the ports open on the simulated
// instrument. The baseline is a processor whose processBlock does nothing, in
// the same run. A block lasts 10.67 ms; the target is under 0.05 % of it (5.3 us).

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    // Each override does nothing or returns a constant, so its run times only the loop, the MIDI
    // buffer work and the call itself.
    struct EmptyProcessor : public juce::AudioProcessor
    {
        const juce::String getName() const override                     { return "Empty"; }
        void prepareToPlay (double, int) override                        {}
        void releaseResources() override                                {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                     { return 0.0; }
        bool acceptsMidi() const override                                { return true; }
        bool producesMidi() const override                               { return true; }
        juce::AudioProcessorEditor* createEditor() override              { return nullptr; }
        bool hasEditor() const override                                  { return false; }
        int getNumPrograms() override                                    { return 1; }
        int getCurrentProgram() override                                 { return 0; }
        void setCurrentProgram (int) override                            {}
        const juce::String getProgramName (int) override                 { return {}; }
        void changeProgramName (int, const juce::String&) override       {}
        void getStateInformation (juce::MemoryBlock&) override           {}
        void setStateInformation (const void*, int) override             {}
    };

    // Writes the simulator's name as both ports into the port file; it is called before the
    // processor is constructed.
    void rememberSimulatorPorts()
    {
        PortFile file;
        file.settings.set (0, InstrumentSimulator::deviceName);
        file.settings.set (1, InstrumentSimulator::deviceName);
        file.sync (DataFolder::file (PortFile::fileName), true);
    }

    template <typename Processor>
    void runBlocks (benchmark::State& state, Processor& processor)
    {
        PlayingHead head;
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        // Reserving the buffer once keeps the three addEvent calls in each round from allocating
        // inside the timed loop.
        midi.ensureSize (4096);
        int block = 0;

        for (auto _ : state)
        {
            // Clearing also drops whatever the previous processBlock left in the buffer, so every
            // round starts from the same three events.
            midi.clear();
            // The note steps through 60 to 71 as block % 12 cycles, so successive blocks do not
            // repeat the same note.
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block % 12), 300);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, block & 0x7F), 400);
            processor.processBlock (audio, midi);
            // Advances the position by one block at 120 beats per minute: 512 x 120 / (60 x 48000)
            // = 0.0213 quarter notes.
            head.ppq += blockSize * 120.0 / (60.0 * sampleRate);
            ++block;
        }

        // The play head is a local of this function, so the processor must not keep pointing at it
        // after the return.
        processor.setPlayHead (nullptr);
    }
}

static void ProcessBlockPlayingWithClockAndMidi (benchmark::State& state)
{
    rememberSimulatorPorts();
    TonvexAudioProcessor processor;
    processor.getController().setClockOn (true);
    runBlocks (state, processor);
    BenchGoal::set (state, "time <= 0.0005 x 10.667 ms");
}

static void ProcessBlockEmpty (benchmark::State& state)
{
    EmptyProcessor processor;
    runBlocks (state, processor);
}

// Registered first, so the baseline's figure is reported before the processor it is compared with.
BENCHMARK (ProcessBlockEmpty)->Unit (benchmark::kMicrosecond);
BENCHMARK (ProcessBlockPlayingWithClockAndMidi)->Unit (benchmark::kMicrosecond);
