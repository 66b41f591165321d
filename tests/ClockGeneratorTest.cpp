/*
 * Drives ClockGenerator block by block with hand-built host transport states and compares the MIDI
 * it writes with the expected Timing Clock, Stop, Continue and Song Position Pointer messages.
 * Each Scenario holds a tempo, a sample rate and a sequence of blocks run through one generator,
 * so what a block must produce depends on the blocks before it. Expected and actual messages are
 * turned into readable strings by describe and compared as such. Further tests feed unusable host
 * values and a position far into the song.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/ClockGenerator.h"

// Expected messages are worked out by hand from the transport each block
// describes: clocks on a fixed grid of samples counted from the song's start,
// Continue on the first 16th note at or after the start or jump position, Song
// Position Pointer values in 16th notes, least significant seven bits first.
namespace
{
    // Recording is a state of its own because positionOf sets isRecording without isPlaying.
    enum class Transport { stopped, playing, recording };

    struct Message
    {
        int sample;
        std::vector<juce::uint8> bytes;
    };

    struct Loop
    {
        bool on = false;
        double start = 0.0;
        double end = 0.0;
    };

    struct Block
    {
        Transport transport;
        double ppq;
        int numSamples;
        std::vector<Message> transportMessages;   // Stop, Song Position, Continue
        int firstClock = -1;                      // -1: no Timing Clock in this block
        // The clock interval in whole samples; read only when firstClock is set.
        int clockPeriod = 0;
        Loop loop {};
    };

    struct Scenario
    {
        const char* name;
        double bpm;
        double sampleRate;
        bool sendClock;
        std::vector<Block> blocks;
    };

    const std::vector<juce::uint8> stop { 0xfc };
    const std::vector<juce::uint8> cont { 0xfb };
    const std::vector<juce::uint8> tick { 0xf8 };

    // The position a block starts at when the transport ran on for the given number of samples.
    double after (double ppq, int samples, double bpm, double sampleRate)
    {
        // Quarter notes advanced = samples × bpm / (60 × sample rate); 512 samples at 140 bpm and
        // 44.1 kHz add about 0.0271.
        return ppq + samples * bpm / (60.0 * sampleRate);
    }

    juce::String describe (const std::vector<Message>& messages)
    {
        // Each message becomes its hex bytes plus "@sample", so a failed comparison prints both
        // blocks whole.
        juce::StringArray parts;

        for (const auto& m : messages)
            parts.add (juce::String::toHexString (m.bytes.data(), (int) m.bytes.size()).toUpperCase()
                       + " @" + juce::String (m.sample));

        return parts.joinIntoString (", ");
    }

    // At one sample the transport messages come before the clock.
    std::vector<Message> expectedFor (const Block& block)
    {
        // Clocks follow at firstClock, firstClock + clockPeriod and so on, up to the end of the
        // block.
        auto expected = block.transportMessages;

        if (block.firstClock >= 0)
            for (int s = block.firstClock; s < block.numSamples; s += block.clockPeriod)
                expected.push_back ({ s, tick });

        // The stable sort keeps a transport message ahead of a clock pushed later at the same
        // sample.
        std::stable_sort (expected.begin(), expected.end(),
                          [] (const Message& a, const Message& b) { return a.sample < b.sample; });
        return expected;
    }

    std::vector<Message> contentsOf (const juce::MidiBuffer& buffer)
    {
        std::vector<Message> messages;

        for (const auto metadata : buffer)
            messages.push_back ({ metadata.samplePosition,
                                  { metadata.data, metadata.data + metadata.numBytes } });

        return messages;
    }

    juce::AudioPlayHead::CurrentPositionInfo positionOf (const Block& block, double bpm)
    {
        juce::AudioPlayHead::CurrentPositionInfo position;
        position.bpm = bpm;
        position.ppqPosition = block.ppq;
        // isPlaying stays false while recording, so a recording block exercises the isRecording
        // path alone.
        position.isPlaying = block.transport == Transport::playing;
        position.isRecording = block.transport == Transport::recording;
        position.isLooping = block.loop.on;
        position.ppqLoopStart = block.loop.start;
        position.ppqLoopEnd = block.loop.end;
        return position;
    }

    // 120 bpm at 48 kHz: 24000 samples per quarter note, a clock every 1000 samples.
    constexpr double q48 = 1.0 / 24000.0;

    // Worked example, start at 1.1 at 44.1 kHz: 1.1 quarter notes is 4.4 sixteenths, so the
    // pointer is 5 and Continue waits for 1.25, (1.25 − 1.1) × 22050 = 3307.5 samples, placed at
    // 3308; the block starts at song sample 24255 and the first multiple of 919 after it is 24813,
    // hence the clock at 558. Pointer values above 127 split into seven-bit bytes: 100.1 gives 401
    // = 3 × 128 + 17, sent as 0x11, 0x03.
    const std::vector<Scenario> scenarios {
        { "stopped: Stop and song position after construction and after each locate, else nothing", 120.0, 48000.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::stopped, 0.0, 512, {} },
            { Transport::stopped, 0.0005, 512, {} },   // within 1 ms of the last position
            { Transport::stopped, 2.3, 512, { { 0, stop }, { 0, { 0xf2, 0x0a, 0x00 } } } },
            { Transport::stopped, 100.1, 512, { { 0, stop }, { 0, { 0xf2, 0x11, 0x03 } } } },
            { Transport::stopped, 100.1, 512, {} },
        } },

        { "start at 0", 120.0, 48000.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 2048, { { 0, cont } }, 0, 1000 },
            { Transport::playing, 2048 * q48, 2048, {}, 952, 1000 },
        } },

        { "recording starts and stops like playing", 120.0, 48000.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::recording, 0.0, 512, { { 0, cont } }, 0, 1000 },
            { Transport::stopped, 512 * q48, 512, { { 0, stop }, { 0, { 0xf2, 0x01, 0x00 } } } },
        } },

        // 22050 samples per quarter note; 918.75 samples per clock, used as 919.
        { "start at 1.1: song position 5, Continue when 1.25 is reached", 120.0, 44100.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 1.1, 4096, { { 0, { 0xf2, 0x05, 0x00 } }, { 3308, cont } }, 558, 919 },
        } },

        { "120 bpm at 48 kHz: a clock on every 1000th sample from the song start", 120.0, 48000.0, true, {
            { Transport::stopped, 2.0, 512, { { 0, stop }, { 0, { 0xf2, 0x08, 0x00 } } } },
            { Transport::playing, 2.0, 512, { { 0, cont } }, 0, 1000 },
            { Transport::playing, 2.0 + 512 * q48, 512, {}, 488, 1000 },
            { Transport::playing, 2.0 + 1024 * q48, 512, {}, 976, 1000 },
            { Transport::playing, 2.0 + 1536 * q48, 512, {}, 464, 1000 },
        } },

        { "140 bpm at 44.1 kHz: 787.5 samples per clock used as 788", 140.0, 44100.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 512, { { 0, cont } }, 0, 788 },
            { Transport::playing, after (0.0, 512, 140.0, 44100.0), 512, {}, 276, 788 },
            { Transport::playing, after (0.0, 1024, 140.0, 44100.0), 512, {} },
            { Transport::playing, after (0.0, 1536, 140.0, 44100.0), 512, {}, 40, 788 },
            { Transport::playing, after (0.0, 2048, 140.0, 44100.0), 512, {}, 316, 788 },
        } },

        { "180 bpm at 44.1 kHz: 612.5 samples per clock used as 612 (half to even)", 180.0, 44100.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 700, { { 0, cont } }, 0, 612 },
            { Transport::playing, after (0.0, 700, 180.0, 44100.0), 700, {}, 524, 612 },
        } },

        // 16384 samples per quarter note, so that half-sample positions are exact;
        // 682.67 samples per clock, used as 683.
        { "a block start on half a sample rounds up, before and after the song start", 120.0, 32768.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            // Count-in from -2.5 samples: the grid starts at -2, Continue at the song start.
            { Transport::playing, -5.0 / 32768.0, 700, { { 3, cont } }, 2, 683 },
            // Jump to 16386.5 samples: the grid continues from 16387.
            { Transport::playing, 1.0 + 5.0 / 32768.0, 700, { { 0, stop }, { 0, { 0xf2, 0x05, 0x00 } } }, 5, 683 },
        } },

        { "loop 4..8: Stop one clock before the loop end, song position and Continue after the jump back", 120.0, 48000.0, true, {
            { Transport::stopped, 7.75, 512, { { 0, stop }, { 0, { 0xf2, 0x1f, 0x00 } } } },
            { Transport::playing, 7.75, 6000, { { 0, cont }, { 5000, stop } }, 0, 1000, { true, 4.0, 8.0 } },
            { Transport::playing, 4.0, 96000, { { 0, { 0xf2, 0x10, 0x00 } }, { 0, cont }, { 95000, stop } }, 0, 1000, { true, 4.0, 8.0 } },
        } },

        { "no Stop before a loop end while the host does not loop or the loop is empty", 120.0, 48000.0, true, {
            { Transport::stopped, 7.75, 512, { { 0, stop }, { 0, { 0xf2, 0x1f, 0x00 } } } },
            { Transport::playing, 7.75, 6000, { { 0, cont } }, 0, 1000, { false, 4.0, 8.0 } },
            { Transport::playing, 8.0, 512, {}, 0, 1000, { true, 8.0, 8.0 } },
        } },

        { "jump while running: Stop, song position, Continue at the next 16th; 1 ms of drift is no jump", 120.0, 48000.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 2000, { { 0, cont } }, 0, 1000 },
            { Transport::playing, 2000 * q48 + 0.0015, 1000, {}, 964, 1000 },
            { Transport::playing, 3000 * q48 + 0.0041, 3000, { { 0, stop }, { 0, { 0xf2, 0x01, 0x00 } }, { 2902, cont } }, 902, 1000 },
        } },

        { "a second jump before the Continue sends no second Stop", 120.0, 48000.0, true, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 2000, { { 0, cont } }, 0, 1000 },
            { Transport::playing, 20.2001, 1000, { { 0, stop }, { 0, { 0xf2, 0x51, 0x00 } } }, 198, 1000 },
            { Transport::playing, 30.2001, 1500, { { 0, { 0xf2, 0x79, 0x00 } }, { 1198, cont } }, 198, 1000 },
        } },

        { "created while playing: song position but no Continue until the host stops and starts", 120.0, 48000.0, true, {
            { Transport::playing, 3.2001, 2000, { { 0, { 0xf2, 0x0d, 0x00 } } }, 198, 1000 },
            { Transport::playing, 3.2001 + 2000 * q48, 1000, {}, 198, 1000 },
            { Transport::stopped, 3.2001 + 3000 * q48, 512, { { 0, stop }, { 0, { 0xf2, 0x0e, 0x00 } } } },
            { Transport::playing, 3.2001 + 3000 * q48, 4200, { { 4198, cont } }, 198, 1000 },
        } },

        { "clock off: transport messages without Timing Clock", 120.0, 48000.0, false, {
            { Transport::stopped, 0.0, 512, { { 0, stop }, { 0, { 0xf2, 0x00, 0x00 } } } },
            { Transport::playing, 0.0, 2000, { { 0, cont } } },
            { Transport::playing, 10.3001, 2000, { { 0, stop }, { 0, { 0xf2, 0x2a, 0x00 } } } },
            { Transport::stopped, 10.3001 + 2000 * q48, 512, { { 0, stop }, { 0, { 0xf2, 0x2a, 0x00 } } } },
        } },
    };
}

//==============================================================================
TEST (ClockGenerator, TransportScenarios)
{
    // In the loop scenario the block from 7.75 reaches the loop end 8.0 after 6000 samples, so
    // Stop goes out one clock earlier at 5000; the block from 4.0 sends pointer 16 and Continue at
    // once, since 4.0 falls on a sixteenth, and Stop at 96000 − 1000. In the jump scenario 0.0015
    // quarter notes (0.75 ms at 120 bpm) of drift is absorbed, while 0.0041 (about 2 ms) counts as
    // a jump.
    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);

        // A new generator per scenario, which is why every scenario's first block expects a Song
        // Position Pointer.
        ClockGenerator generator;
        generator.sendClock = scenario.sendClock;
        juce::MidiBuffer buffer;

        // The blocks share one generator, so each expectation depends on the state left by the
        // blocks before it, such as no second Stop after a jump until Continue has gone out.
        for (size_t b = 0; b < scenario.blocks.size(); ++b)
        {
            SCOPED_TRACE ("block " + std::to_string (b));
            const auto& block = scenario.blocks[b];

            // Cleared so that the comparison sees only this block's messages.
            buffer.clear();
            // At 140 bpm and 44.1 kHz a quarter note is 18900 samples and a clock 787.5, used as
            // 788: clocks fall at 788, 1576 and 2364, so the block from 512 has one at 276, the
            // block from 1024 none and the block from 1536 one at 40. In the 32768 Hz scenario the
            // count-in block starts at −2.5 samples, taken as −2, so song sample 0 is block sample
            // 2 for the clock, while Continue at 2.5 rounds up to 3.
            generator.process (positionOf (block, scenario.bpm), buffer, block.numSamples, scenario.sampleRate);

            EXPECT_EQ (describe (contentsOf (buffer)), describe (expectedFor (block)));
        }
    }
}

// A host may report no tempo, a zero sample rate or a broken position; such a
// block must produce nothing and must not disturb the next good one.
TEST (ClockGenerator, UnusableBlocksProduceNothing)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Bad { const char* name; double bpm; double ppq; double sampleRate; };
    // Each case breaks one of tempo, position or sample rate: zero, negative and non-finite values
    // are all unusable.
    const Bad cases[] {
        { "zero tempo", 0.0, 1.0, 48000.0 },
        { "negative tempo", -120.0, 1.0, 48000.0 },
        { "tempo not a number", nan, 1.0, 48000.0 },
        { "zero sample rate", 120.0, 1.0, 0.0 },
        { "infinite sample rate", 120.0, 1.0, inf },
        { "position not a number", 120.0, nan, 48000.0 },
        { "infinite position", 120.0, inf, 48000.0 },
    };

    for (const auto& bad : cases)
    {
        SCOPED_TRACE (bad.name);

        ClockGenerator generator;
        juce::MidiBuffer buffer;

        juce::AudioPlayHead::CurrentPositionInfo position;
        position.isPlaying = true;
        position.bpm = bad.bpm;
        position.ppqPosition = bad.ppq;
        // The block says the transport is playing, yet it must add nothing.
        generator.process (position, buffer, 512, bad.sampleRate);
        EXPECT_TRUE (buffer.isEmpty());

        // Still the state of a new generator: the first good playing block is a start
        // from an unknown position.
        position.bpm = 120.0;
        // The buffer is still empty from the bad block, so this block's output is checked alone:
        // pointer 0 and a clock at 0, but no Stop and no Continue, as for a generator created
        // while the host plays.
        position.ppqPosition = 0.0;
        generator.process (position, buffer, 512, 48000.0);
        EXPECT_EQ (describe (contentsOf (buffer)), describe ({ { 0, { 0xf2, 0x00, 0x00 } }, { 0, tick } }));
    }
}

// Hosts count for hours; the clock grid must not wrap at 32 bits.
TEST (ClockGenerator, ClockGridHoldsFarIntoTheSong)
{
    // 100000 quarter notes at 60 bpm and 192 kHz: block start 19.2e9 samples, 8000 per clock.
    ClockGenerator generator;
    juce::MidiBuffer buffer;

    juce::AudioPlayHead::CurrentPositionInfo position;
    position.isPlaying = true;
    position.bpm = 60.0;
    position.ppqPosition = 100000.0 + 100.0 / 192000.0;   // 100 samples past a grid point
    // 60 bpm at 192 kHz is 192000 samples per quarter note, so the block starts at 19.2e9 samples,
    // beyond the roughly 4.29e9 a 32-bit count holds; 100 samples past a grid point, the next
    // clock falls at 8000 − 100 = 7900.
    generator.process (position, buffer, 8000, 192000.0);

    // The pointer is 400001 sixteenths; its two seven-bit bytes carry only the low 14 bits, 6785 =
    // 53 × 128 + 1, hence 0x01 then 0x35.
    EXPECT_EQ (describe (contentsOf (buffer)),
               describe ({ { 0, { 0xf2, 0x01, 0x35 } }, { 7900, tick } }));   // 400001 = 0x61A81
}
