// MIDI routing between host and instrument: thru scheduling, host program
// changes, the spread of the instrument's messages over a block, and the clock.

#include "DeviceRig.h"
#include "host/TonvexAudioProcessor.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    /** A host transport the test moves by hand. */
    struct TestPlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return info; }
        PositionInfo info;
    };

    struct Routing : public ::testing::Test
    {
        Routing()
        {
            rig.service.flush = [this] { processor.getController().getPorts().flush(); };
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            rig.service.take();
        }

        ~Routing() override { rig.service.flush = nullptr; }

        MidiCntrState& controller() { return processor.getController(); }

        void process (juce::MidiBuffer& midi)
        {
            juce::AudioBuffer<float> audio (2, 512);
            processor.processBlock (audio, midi);
        }

        RecordingRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    };
}

//==============================================================================
TEST_F (Routing, HostMidiGoesThroughAtItsSamplePositionWithTheDelay)
{
    controller().setDelays (0, { 20, 20, 20, 20, 20, 20, 20 });

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 48);
    const double before = juce::Time::getMillisecondCounterHiRes();
    process (midi);
    const double after = juce::Time::getMillisecondCounterHiRes();

    const auto calls = rig.service.take();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].messages[0], (Bytes { 0x90, 60, 100 }));
    EXPECT_EQ (calls[1].messages[0], (Bytes { 0x90, 62, 100 }));

    // At sample 0: now, without the delay. At sample 48 of 48 kHz: the delay plus 1 ms.
    EXPECT_GE (calls[0].startMs, before - 1.0);
    EXPECT_LE (calls[0].startMs, after);
    EXPECT_GE (calls[1].startMs, before + 21.0 - 1.0);
    EXPECT_LE (calls[1].startMs, after + 21.0);

    // None of the host's MIDI comes back out of the plug-in.
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (Routing, OnlyMessagesThatDoNotSelectAnythingGoThrough)
{
    struct Case { juce::MidiMessage message; bool passes; };
    const Case cases[] = {
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), true },
        { juce::MidiMessage::controllerEvent (1, 7, 1), true },
        { juce::MidiMessage::pitchWheel (1, 1), true },
        { juce::MidiMessage::channelPressureChange (1, 1), true },
        { juce::MidiMessage (0xF8), true },
        { juce::MidiMessage::programChange (1, 1), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiCntrState::passesHostThru (c.message), c.passes) << c.message.getDescription();

    for (const int number : { 6, 32, 38, 98, 99 })
        EXPECT_FALSE (MidiCntrState::passesHostThru (juce::MidiMessage::controllerEvent (1, number, 1))) << number;
}

TEST_F (Routing, HostBankAndProgramChangesSelectFromTheBankStore)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);    // already the current program
    process (midi);
    EXPECT_TRUE (rig.service.takeMessages().empty());

    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 3), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 7), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 12), 2);   // no such bank
    process (midi);

    EXPECT_EQ (rig.service.takeMessages(), (std::vector<Bytes> { { 0xB0, 0x20, 3 }, { 0xC0, 0 },
                                                                 { 0xB0, 0x20, 3 }, { 0xC0, 7 } }));
    EXPECT_EQ (controller().getCurrentBank(), 3);
    EXPECT_EQ (controller().getCurrentProgram(), 7);
    EXPECT_EQ (controller().currentProgramData(), controller().getBank (3).slotRecord (7));
}

TEST_F (Routing, InstrumentMessagesAreSpreadOverTheBlockInArrivalOrder)
{
    struct Case { std::vector<juce::uint32> stamps; std::vector<int> positions; };
    const Case cases[] = {
        { { 1000, 1005, 1010 }, { 0, 233, 465 } },
        { { 5000 }, { 0 } },
        { { 7000, 7000 }, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < c.stamps.size(); ++i)
            controller().addToHostBuffer (juce::MidiMessage::noteOn (1, 40 + (int) i, (juce::uint8) 100), c.stamps[i]);

        juce::MidiBuffer midi;
        process (midi);

        std::vector<int> positions;
        int note = 40;
        for (const auto meta : midi)
        {
            positions.push_back (meta.samplePosition);
            EXPECT_EQ (meta.getMessage().getNoteNumber(), note++);
        }

        EXPECT_EQ (positions, c.positions);
    }
}

TEST_F (Routing, ClockFollowsTheTransportOnlyWhenSwitchedOn)
{
    TestPlayHead head;
    head.info.setBpm (120.0);
    head.info.setPpqPosition (0.0);
    head.info.setIsPlaying (true);
    processor.setPlayHead (&head);

    auto countClocks = [&]
    {
        juce::MidiBuffer midi;
        process (midi);   // reads the transport for the next block
        process (midi);
        int clocks = 0;
        for (const auto& m : rig.service.takeMessages())
            clocks += m == Bytes { 0xF8 } ? 1 : 0;
        return clocks;
    };

    EXPECT_EQ (countClocks(), 0);

    controller().setClockOn (true);
    processor.prepareToPlay (48000.0, 512);
    head.info.setIsPlaying (false);
    countClocks();
    head.info.setIsPlaying (true);
    head.info.setPpqPosition (0.0);

    // Two blocks of 512 samples at 120 bpm: one clock every 1000 samples.
    EXPECT_GE (countClocks(), 1);
    processor.setPlayHead (nullptr);
}
