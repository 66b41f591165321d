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
            // Lets the rig flush the processor's ports. The destructor clears this before members
            // are destroyed, because the processor is destroyed before the rig and a later call
            // would reach a destroyed processor.
            rig.service.flush = [this] { processor.getController().getPorts().flush(); };
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            // Prepares at 48 kHz with 512-sample blocks. The take() that follows discards whatever
            // preparing sent, so each test starts with no recorded calls.
            processor.prepareToPlay (48000.0, 512);
            rig.service.take();
        }

        ~Routing() override { rig.service.flush = nullptr; }

        MidiCntrState& controller() { return processor.getController(); }

        void process (juce::MidiBuffer& midi)
        {
            // A stereo buffer of the prepared block size; the plug-in makes no sound, so only the
            // MIDI matters.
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
    // Gives all seven delay values 20 ms.
    controller().setDelays (0, { 20, 20, 20, 20, 20, 20, 20 });

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 48);
    // The clock readings bracket the block, giving lower and upper bounds for each due time.
    const double before = juce::Time::getMillisecondCounterHiRes();
    process (midi);
    const double after = juce::Time::getMillisecondCounterHiRes();

    const auto calls = rig.service.take();
    // Each event is handed over in a call of its own, with its own due time.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].messages[0], (Bytes { 0x90, 60, 100 }));
    EXPECT_EQ (calls[1].messages[0], (Bytes { 0x90, 62, 100 }));

    // Every event gets the delay: at sample 0 the delay, at sample 48 of 48 kHz the delay plus 1 ms.
    EXPECT_GE (calls[0].startMs, before + 20.0 - 1.0);
    EXPECT_LE (calls[0].startMs, after + 20.0);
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

    // Checks the raw bytes, which is what the router sees.
    auto passes = [] (const juce::MidiMessage& m) { return HostMidiRouter::passesThru (m.getRawData(), m.getRawDataSize()); };

    for (const auto& c : cases)
        EXPECT_EQ (passes (c.message), c.passes) << c.message.getDescription();

    // Controllers 6, 32, 38, 98 and 99 are the standard MIDI data-entry, bank-select LSB and NRPN
    // numbers, which select things on the instrument.
    for (const int number : { 6, 32, 38, 98, 99 })
        EXPECT_FALSE (passes (juce::MidiMessage::controllerEvent (1, number, 1))) << number;
}

TEST_F (Routing, AHostBankSelectWaitsForItsProgramChangeAndSelectsOnlyTheFinalProgram)
{
    struct Step { std::vector<juce::MidiMessage> events; std::vector<Bytes> sent; int bank, program; };
    // Each step is one block. A bank select alone sends nothing; the following program change
    // sends both. Bank 12 is refused and bank 5 is sent again. Once a program change has used the
    // pending bank, repeating program 9 sends nothing.
    const Step steps[] = {
        { { juce::MidiMessage::programChange (1, 0) },                  {},                                   0, 0 },   // already current
        { { juce::MidiMessage::controllerEvent (1, 32, 3) },            {},                                   0, 0 },   // waits
        { { juce::MidiMessage::programChange (1, 7) },                  { { 0xB0, 0x20, 3 }, { 0xC0, 7 } },   3, 7 },
        { { juce::MidiMessage::controllerEvent (1, 32, 5),
            juce::MidiMessage::programChange (1, 7) },                  { { 0xB0, 0x20, 5 }, { 0xC0, 7 } },   5, 7 },   // same number, new bank
        { { juce::MidiMessage::controllerEvent (1, 32, 12),
            juce::MidiMessage::programChange (1, 9) },                  { { 0xB0, 0x20, 5 }, { 0xC0, 9 } },   5, 9 },   // no such bank
        { { juce::MidiMessage::programChange (1, 9) },                  {},                                   5, 9 },   // the bank was used up
    };

    for (const auto& step : steps)
    {
        juce::MidiBuffer midi;
        // Consecutive sample positions keep the events of a step in order within one block.
        int position = 0;
        for (const auto& e : step.events)
            midi.addEvent (e, position++);

        process (midi);
        EXPECT_EQ (rig.service.takeMessages(), step.sent) << step.events.back().getDescription();
        EXPECT_EQ (controller().getCurrentBank(), step.bank);
        EXPECT_EQ (controller().getCurrentProgram(), step.program);
    }

    // The final program data must be the stored record of bank 5 slot 9, not only its numbers.
    EXPECT_EQ (controller().currentProgramData(), controller().getBank (5).slotRecord (9));
}

namespace
{
    /** The messages in the order the port's timed thread sends them: by due time, and in
        the order they were handed over where the times are equal. */
    std::vector<Bytes> wireOrder (const std::vector<RecordingService::Call>& calls)
    {
        // Flattens every call into (due time, message) pairs.
        std::vector<std::pair<double, Bytes>> timed;

        for (const auto& call : calls)
            for (const auto& m : call.messages)
                timed.emplace_back (call.startMs, m);

        // A stable sort keeps the handover order of messages with equal due times, as the port's
        // thread sends them.
        std::stable_sort (timed.begin(), timed.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Bytes> order;

        for (auto& t : timed)
            order.push_back (t.second);

        return order;
    }
}

TEST_F (Routing, WhatIsSentLaterNeverOvertakesWhatWasSentBeforeWhateverTheLatency)
{
    const int pitch2HostIndex = controller().getTable().hostIndexOf (1);
    // Host parameters are normalised, so 60 is divided by the parameter's maximum. The four
    // messages are the NRPN edit this value is expected to produce.
    const float pitch2At60 = 60.0f / (float) processor.hostParameterMaximum (pitch2HostIndex);
    const std::vector<Bytes> pitch2Is60 { { 0xB0, 0x63, 0 }, { 0xB0, 0x62, 18 }, { 0xB0, 0x06, 0 }, { 0xB0, 0x26, 60 } };

    auto block = [this] (std::vector<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (auto& [message, position] : events)
            midi.addEvent (message, position);
        process (midi);
    };

    auto withTail = [] (std::vector<Bytes> head, std::vector<Bytes> tail)
    {
        head.insert (head.end(), tail.begin(), tail.end());
        return head;
    };

    struct Case { const char* what; int latencyMs; std::function<void()> play; std::vector<Bytes> wire; };
    const Case cases[] = {
        { "host program change after automation", 50,
          [&] { processor.setParameter (pitch2HostIndex, pitch2At60);
                block ({ { juce::MidiMessage::programChange (1, 5), 0 } }); },
          withTail (pitch2Is60, { { 0xB0, 0x20, 0 }, { 0xC0, 5 } }) },
        { "editor program selection after automation", 50,
          [&] { processor.setParameter (pitch2HostIndex, pitch2At60);
                // Program 203 is bank 2 program 5, since 203 = 2 * 99 + 5.
                controller().selectProgram (203, true, false); },
          withTail (pitch2Is60, { { 0xB0, 0x20, 2 }, { 0xC0, 5 } }) },
        { "host note-off late in a block, note-on at the start of the next", 50,
          [&] { block ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 }, { juce::MidiMessage::noteOff (1, 60), 500 } });
                block ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0 } }); },
          { { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 60, 90 } } },
        { "the same without latency, blocks processed at once", 0,
          [&] { block ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 }, { juce::MidiMessage::noteOff (1, 60), 500 } });
                block ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0 } }); },
          { { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 60, 90 } } },
        { "host controller after a delayed note", 50,
          [&] { block ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 300 } });
                processor.setParameter (624 + 74, 1.0f); },
          { { 0x90, 60, 100 }, { 0xB0, 74, 127 } } },
    };

    for (const auto& c : cases)
    {
        // Sets each case back to program 0, zero parameters and a fresh channel. The take() then
        // discards the resets, so only the case's own messages are compared.
        controller().setDelays (0, { c.latencyMs, c.latencyMs, c.latencyMs, c.latencyMs, c.latencyMs, c.latencyMs, c.latencyMs });
        controller().selectProgram (0, false, false);
        processor.setParameter (pitch2HostIndex, 0.0f);
        processor.setParameter (624 + 74, 0.0f);
        controller().setMidiChannel (1);   // a channel set anew: the next edit selects its parameter
        rig.service.take();

        c.play();
        EXPECT_EQ (wireOrder (rig.service.take()), c.wire) << c.what;
    }
}

TEST_F (Routing, TheNrpnMemoryIsForgottenWheneverTheInstrumentMayHaveSelectedSomethingElse)
{
    // Sends the controller through the host's MIDI with value 0.
    auto passThru = [this] (int number)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, 0), 0);
        process (midi);
    };

    struct Case { juce::String what; std::function<void()> act; };
    std::vector<Case> cases {
        { "a new output port",        [&] { controller().selectOutputPort (1); } },
        { "a channel change",         [&] { controller().setMidiChannel (2); controller().setMidiChannel (1); } },
        { "the instrument on-line",   [&] { controller().handleSysEx (juce::MemoryBlock ("\xF0\x01\x2B\x0F\x09\x08\xF7", 7)); } },
    };

    for (const int number : { 6, 38, 96, 97, 100, 101 })
    {
        // Only controllers the router lets through get a host-MIDI case; each number always gets a
        // host-parameter case.
        if (HostMidiRouter::passesThru (Bytes { 0xB0, (juce::uint8) number, 0 }.data(), 3))
            cases.push_back ({ "host MIDI controller " + juce::String (number), [=] { passThru (number); } });

        // Setting 1 and then 0 makes sure the parameter really changes and sends.
        cases.push_back ({ "host parameter CC# " + juce::String (number), [this, number] { processor.setParameter (624 + number, 1.0f);
                                                                                          processor.setParameter (624 + number, 0.0f); } });
    }

    // Each edit uses a new value, so no edit is a repeat of the one before.
    int value = 10;

    for (const auto& c : cases)
    {
        // The first edit makes the controller remember the selected parameter. After the act, a
        // full select (four messages) is expected, not the data-entry bytes alone.
        controller().sendParameterNrpn (1, ++value, 0);
        c.act();
        rig.service.take();

        // The next edit of the same parameter selects it again.
        controller().sendParameterNrpn (1, ++value, 0);
        const auto sent = rig.service.takeMessages();
        EXPECT_EQ (sent, (std::vector<Bytes> { { 0xB0, 0x63, 0 }, { 0xB0, 0x62, 18 },
                                               { 0xB0, 0x06, 0 }, { 0xB0, 0x26, (juce::uint8) value } })) << c.what;
    }
}

TEST (HostMidiThru, SysExOfEverySizeReachesTheInstrumentWhole)
{
    SimulatedRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    processor.prepareToPlay (48000.0, 512);

    // The sizes lie on both sides of 256 and well above it.
    for (const int size : { 5, 256, 257, 1178 })
    {
        // A maker byte of its own: the instrument records the message and otherwise ignores it.
        Bytes sysex ((size_t) size);
        sysex.front() = 0xF0;
        sysex[1] = 0x7D;
        for (int i = 2; i < size - 1; ++i)
            sysex[(size_t) i] = (juce::uint8) ((i * 13 + size) & 0x7F);
        sysex.back() = 0xF7;

        rig.simulator.clearReceivedMessages();
        juce::MidiBuffer midi;
        midi.addEvent (sysex.data(), size, 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 33), 0);   // the marker behind it
        juce::AudioBuffer<float> audio (2, 512);
        processor.processBlock (audio, midi);

        // Waits for both messages, because the instrument receives them on its own thread.
        ASSERT_TRUE (rig.simulator.waitForMessages (2, 5000)) << size;
        EXPECT_EQ (rig.received(), (std::vector<Bytes> { sysex, { 0xB0, 7, 33 } })) << size;
    }
}

TEST (HostMidiRouter, InstrumentMessagesAreSpreadOverTheBlockInArrivalOrder)
{
    // Stamps are in milliseconds. Three messages 5 ms apart are spread over the 512-sample block
    // in arrival order, and equal stamps share a position. In the last case, the message more than
    // 500 ms older than the newest is dropped and two remain.
    struct Case { std::vector<juce::uint32> stamps; std::vector<int> positions; };
    const Case cases[] = {
        { { 1000, 1005, 1010 }, { 0, 233, 465 } },
        { { 5000 }, { 0 } },
        { { 7000, 7000 }, { 0, 0 } },
        { { 9000, 9400, 9600 }, { 0, 509 } },    // the first is more than 500 ms older than the last
    };

    HostMidiRouter router;

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < c.stamps.size(); ++i)
            router.addFromInstrument (juce::MidiMessage::noteOn (1, 40 + (int) i, (juce::uint8) 100), c.stamps[i]);

        juce::MidiBuffer midi;
        router.takeIntoBlock (midi, 512);

        std::vector<int> positions;
        // The first note expected is the first that was not dropped, since the notes were numbered
        // from 40 in arrival order.
        int note = 40 + (int) (c.stamps.size() - c.positions.size());
        for (const auto meta : midi)
        {
            positions.push_back (meta.samplePosition);
            EXPECT_EQ (meta.getMessage().getNoteNumber(), note++);
        }

        EXPECT_EQ (positions, c.positions);
    }
}

TEST (HostMidiRouter, AHostThatStopsTakingKeepsOnlyTheNewestMessages)
{
    HostMidiRouter router;

    // 10000 messages arrive with no block taking them in between.
    for (int i = 0; i < 10000; ++i)
        router.addFromInstrument (juce::MidiMessage::controllerEvent (1, 74, i & 0x7F), 1000 + (juce::uint32) i / 100);

    juce::MidiBuffer midi;
    router.takeIntoBlock (midi, 512);
    int last = -1;
    for (const auto meta : midi)
        last = meta.getMessage().getControllerValue();

    EXPECT_GT (midi.getNumEvents(), 0);
    // At most 4096 are kept, and the last one taken is the newest: 9999 & 0x7F = 15.
    EXPECT_LE (midi.getNumEvents(), 4096);
    EXPECT_EQ (last, 9999 & 0x7F);
}

TEST_F (Routing, ClockFollowsTheTransportOnlyWhenSwitchedOn)
{
    TestPlayHead head;
    // At 120 bpm, with the standard 24 clocks per quarter note, that is 48 clocks a second, one
    // every 1000 samples at 48 kHz.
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

    // With the clock switched off, a playing transport sends no clocks.
    EXPECT_EQ (countClocks(), 0);

    controller().setClockOn (true);
    // Prepares again after switching the clock on. A stopped pass follows before playing restarts
    // from position 0.
    processor.prepareToPlay (48000.0, 512);
    head.info.setIsPlaying (false);
    countClocks();
    head.info.setIsPlaying (true);
    head.info.setPpqPosition (0.0);

    // Two blocks of 512 samples at 120 bpm: one clock every 1000 samples.
    EXPECT_GE (countClocks(), 1);
    // The play head is a local, so the processor must stop pointing at it before the test returns.
    processor.setPlayHead (nullptr);
}
