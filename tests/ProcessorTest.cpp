// The processor as the host drives it, with the simulated instrument on the
// other side of its ports: parameters, gestures, programs, routing, state.

#include "DeviceRig.h"
#include "LibrarySamples.h"
#include "host/TonvexAudioProcessor.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Runs the JUCE message loop on this thread for the given milliseconds, delivering posted
    // callbacks.
    void pumpMessages (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Pumps the message loop until the condition holds. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        // The condition is polled every 5 ms until the timeout. The final check after the loop
        // catches a condition that turned true during the last pump.
        for (int waited = 0; waited < timeoutMs; waited += 5)
        {
            if (condition())
                return true;

            pumpMessages (5);
        }

        return condition();
    }

    /** Records what the processor tells the host. */
    struct HostLog : public juce::AudioProcessorListener
    {
        // Kind 'v' is a value change, 'b' a gesture begin, 'e' a gesture end. Value is only
        // meaningful for 'v'.
        struct Entry { char kind; int index; float value; };

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add ({ 'v', index, value }); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ 'b', index, 0 }); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ 'e', index, 0 }); }

        // Callbacks come both from blocks run on the test thread and from the pumped message loop.
        // Tests read the entries in between, so every access takes the lock.
        void add (Entry e)
        {
            const std::lock_guard<std::mutex> guard (lock);
            entries.push_back (e);
        }

        /** The kinds of entries for one parameter, e.g. "bvve". */
        std::string kindsFor (int index)
        {
            const std::lock_guard<std::mutex> guard (lock);
            std::string kinds;
            for (const auto& e : entries)
                if (e.index == index)
                    kinds += e.kind;
            return kinds;
        }

        // Returns the newest value reported for the parameter, or -1 if none has been reported
        // yet.
        float lastValue (int index)
        {
            const std::lock_guard<std::mutex> guard (lock);
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                if (it->index == index && it->kind == 'v')
                    return it->value;
            return -1.0f;
        }

        std::mutex lock;
        std::vector<Entry> entries;
    };

    struct Processor : public ::testing::Test
    {
        Processor()
        {
            // The listener is attached before prepareToPlay, so nothing the processor reports
            // during preparation is missed.
            processor.addListener (&host);
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
        }

        ~Processor() override
        {
            // The body runs before the members are destroyed. The processor therefore stops
            // calling into the log before the log goes away; the log is declared last and
            // destroyed first.
            processor.removeListener (&host);
        }

        /** Waits until the simulator received a message with these bytes. */
        bool simulatorReceives (const Bytes& bytes)
        {
            return waitUntil ([&]
            {
                for (const auto& m : rig.received())
                    if (m == bytes)
                        return true;
                return false;
            });
        }

        int hostIndexOf (int parameter) { return processor.getController().getTable().hostIndexOf (parameter); }

        // The rig is declared first because the processor is built on its MIDI service and data
        // folder.
        SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        HostLog host;
    };
}

//==============================================================================
TEST_F (Processor, OffersEightHundredEightyTwoNamedParameters)
{
    // Indexes 0 to 881 are the parameters. The 882 case below checks that one past the end has an
    // empty name.
    EXPECT_EQ (processor.getParameters().size(), 882);

    struct Case { int hostIndex; const char* name; };
    // The layout shown: A part 0–309, B part 310–617, program and performance controls 618–623, CC
    // n at 624 + n, aftertouch n at 752 + n, then pitch bend at 880 and channel pressure at 881.
    const Case cases[] = {
        { 0, "A Pitch 1" }, { 309, "A A B Mode" }, { 310, "B Pitch 1" }, { 617, "B ArpVel 32" },
        { 618, "Program No." }, { 623, "SlidLatch 2" }, { 624, "CC# 0" }, { 625, "MOD WHEEL" },
        { 631, "VOLUME" }, { 751, "CC# 127" }, { 752, "AT# 0" }, { 879, "AT# 127" },
        { 880, "PITCHBEND" }, { 881, "CHANNELPRESS" }, { 882, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.getParameterName (c.hostIndex), c.name) << c.hostIndex;

    EXPECT_EQ (processor.getParameterName (hostIndexOf (600)), "B LPF 4 Pole");
}

TEST_F (Processor, HostValuesAreScaledAndRoundedHalfToEven)
{
    // Index 631 is CC 7 (624 + 7); its start value of 100 reads back as 100/127.
    EXPECT_FLOAT_EQ (processor.getParameter (631), 100.0f / 127.0f);
    EXPECT_EQ (processor.getParameterText (631), "100");

    processor.setParameter (631, 1.0f);
    // Full scale is sent as controller 7 with value 127 (0x7F) on channel 1.
    EXPECT_TRUE (simulatorReceives ({ 0xB0, 0x07, 0x7F }));

    // 0.5 x 16383 = 8191.5, which rounds to the even 8192.
    takeEvents (processor.getController());
    // 8192 = 0x40 × 128 + 0x00, so the pitch-bend message carries LSB 0x00 then MSB 0x40.
    processor.setParameter (880, 0.5f);
    EXPECT_TRUE (simulatorReceives ({ 0xE0, 0x00, 0x40 }));
    EXPECT_EQ (takeEvents (processor.getController()), (Events { DeviceEvent::pitchBend (1, 8192) }));

    // CC 1 and CC 2 are both set to 64, but only one controller-change event, for controller 1, is
    // expected.
    processor.setParameter (625, 64.0f / 127.0f);
    processor.setParameter (626, 64.0f / 127.0f);
    EXPECT_EQ (takeEvents (processor.getController()), (Events { DeviceEvent::controllerChange (1, 1, 64) }));

    // "Fine 1" (0..100): 0.125 x 100 = 12.5 becomes 12; 0.135 x 100 = 13.5 becomes 14.
    const int fine1 = hostIndexOf (4);
    // The two values sit on either side of a half step, so the rule deciding each one is visible.
    processor.setParameter (fine1, 0.125f);
    EXPECT_EQ (processor.getController().getValue (4), 12);
    processor.setParameter (fine1, 0.135f);
    EXPECT_EQ (processor.getController().getValue (4), 14);
    EXPECT_EQ (processor.getParameterText (fine1), "-36");
}

TEST_F (Processor, AutomationChangesTheInstrumentsEditBuffer)
{
    const int cutoff = hostIndexOf (85);   // "LPF Freq", 0..164
    processor.setParameter (cutoff, 100.0f / 164.0f);

    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.editBuffer()[85] == 100; }));
    EXPECT_EQ (processor.getController().getValue (85), 100);

    // The same scaled value again sends nothing.
    rig.simulator.clearReceivedMessages();
    // 100.2/164 scales back to 100, the stored value, so no message is due. The 50 ms sleep gives
    // a stray message time to arrive.
    processor.setParameter (cutoff, 100.2f / 164.0f);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_TRUE (rig.received().empty());
}

TEST_F (Processor, AutomationOfEveryParameterInOneBlockReachesTheInstrumentWhole)
{
    auto& controller = processor.getController();
    const auto& table = controller.getTable();

    // Every host parameter but the program number, sliders and latches (which select or play)
    // and data entry (which would write into whatever the instrument has selected), mixed up.
    for (int i = 0; i < processor.numHostParameters; ++i)
    {
        // 5 and 882 share no factor, so i × 5 mod 882 visits every host index exactly once, in a
        // scattered order.
        const int h = (i * 5) % processor.numHostParameters;

        // Skips 618–623, 630 (CC 6) and 662 (CC 38).
        if ((h >= 618 && h < 624) || h == 624 + 6 || h == 624 + 38)
            continue;

        const int maximum = processor.hostParameterMaximum (h);
        const int current = juce::roundToInt (processor.getParameter (h) * (float) maximum);
        // Steps each value up by one and wraps the maximum to 0, e.g. 164 of 164 becomes 0.
        processor.setParameter (h, (float) ((current + 1) % (maximum + 1)) / (float) maximum);
    }

    // The host selects another NRPN with controller 99 between two edits of one parameter:
    // the second must select its parameter again.
    const int pitch2 = hostIndexOf (1);
    // The CC 99 edit between the two pitch edits reselects another NRPN. The final check of value
    // 1 being 21 shows that the second edit reselected pitch 2.
    processor.setParameter (pitch2, 20.0f / (float) processor.hostParameterMaximum (pitch2));
    processor.setParameter (624 + 99, 3.0f / 127.0f);
    processor.setParameter (pitch2, 21.0f / (float) processor.hostParameterMaximum (pitch2));

    // A global goes out behind everything: once it is there, so is the rest.
    controller.setGlobal (2, 16);
    // The 10-second wait allows for the hundreds of messages queued ahead of the global.
    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.globalValue (2) == 16; }, 10000));

    const auto instrument = rig.simulator.editBuffer();
    int checked = 0;

    for (int p = 0; p < ParameterTable::numProgramParameters; ++p)
    {
        // Only parameters with an NRPN and a host index below 618 were automated above, so only
        // they are compared.
        if (table.nrpnOf (p) == ParameterTable::noNrpn || ! juce::isPositiveAndBelow (table.hostIndexOf (p), 618))
            continue;

        EXPECT_EQ ((int) instrument[(size_t) p], controller.getValue (p)) << "parameter " << p;
        ++checked;
    }

    // More than 400 compared values guards against a filter that silently skips nearly everything.
    EXPECT_GT (checked, 400);
    EXPECT_EQ (controller.getValue (1), 21);
}

TEST_F (Processor, ProgramNumberSelectsASlotOnTheInstrument)
{
    // 203 = 2 × 99 + 5, and the maximum 791 = 8 × 99 − 1. So this selects bank 2, program 5: bank
    // select CC 32 (0x20) with 2, then program change 5.
    processor.setParameter (618, 203.0f / 791.0f);
    EXPECT_TRUE (simulatorReceives ({ 0xB0, 0x20, 0x02 }));
    EXPECT_TRUE (simulatorReceives ({ 0xC0, 0x05 }));
    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.currentBank() == 2 && rig.simulator.currentProgram() == 5; }));

    rig.simulator.clearReceivedMessages();
    // The same program value again sends nothing.
    processor.setParameter (618, 203.0f / 791.0f);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_TRUE (rig.received().empty());

    auto& controller = processor.getController();
    controller.setCurrentBank (5);
    controller.setCurrentProgramNumber (0);
    // The text shows the bank, the program counted from 1, and that slot's name.
    EXPECT_EQ (processor.getParameterText (618), "F 2: P 1 " + controller.getBank (5).slotName (0));
    controller.setCurrentBank (0);
    controller.setCurrentProgramNumber (98);
    EXPECT_EQ (processor.getParameterText (618), "U 1: P 99 " + controller.getBank (0).slotName (98));
}

TEST_F (Processor, EditorEditsOpenOneGestureThatEndsAfterTheLastEdit)
{
    const int index = 96, hostIndex = hostIndexOf (96);
    auto& controller = processor.getController();
    takeEvents (controller);

    // Three moves in a row, as from one drag in the editor.
    processor.applyEdit ({ ProgramEdit::Origin::editor, index, 10, ProgramEdit::Gesture::move });
    processor.applyEdit ({ ProgramEdit::Origin::editor, index, 11, ProgramEdit::Gesture::move });
    processor.applyEdit ({ ProgramEdit::Origin::editor, index, 12, ProgramEdit::Gesture::move });

    // One begin and three values, with no end yet; the end comes later on the message loop.
    EXPECT_EQ (host.kindsFor (hostIndex), "bvvv");
    EXPECT_FLOAT_EQ (host.lastValue (hostIndex), 12.0f / 255.0f);
    // The last edit goes out with controller 38 (0x26) carrying 12 (0x0C).
    EXPECT_TRUE (simulatorReceives ({ 0xB0, 0x26, 0x0C }));
    EXPECT_TRUE (contains (takeEvents (controller), DeviceEvent::parameterChange (index, 12)));

    // The gesture ends on the message loop after the last edit, within 2 seconds here.
    EXPECT_TRUE (pumpUntil ([&] { return host.kindsFor (hostIndex) == "bvvve"; }, 2000));
}

TEST_F (Processor, ProgramSelectionFromTheEditorIsOneFinalGesture)
{
    // 3 × 99 + 4 = 301, i.e. bank 3, program 4, reported as 301/791.
    processor.applyEdit ({ ProgramEdit::Origin::editor, ParameterTable::programNumberIndex, 3 * 99 + 4 });

    // Begin, value and end all arrive at once, since a selection is not a drag.
    EXPECT_EQ (host.kindsFor (618), "bve");
    EXPECT_FLOAT_EQ (host.lastValue (618), 301.0f / 791.0f);
    EXPECT_TRUE (simulatorReceives ({ 0xB0, 0x20, 0x03 }));
    EXPECT_TRUE (simulatorReceives ({ 0xC0, 0x04 }));
}

TEST_F (Processor, AKnobTurnedOnTheInstrumentReachesTheHostWithAGesture)
{
    const int hostIndex = hostIndexOf (96);
    rig.simulator.turnKnob (96, 77);

    // The host value is 77 on a 0–255 scale, and it arrives inside a gesture that ends later.
    ASSERT_TRUE (pumpUntil ([&] { return host.lastValue (hostIndex) == 77.0f / 255.0f; }));
    EXPECT_EQ (processor.getController().getValue (96), 77);
    EXPECT_EQ (host.kindsFor (hostIndex).front(), 'b');
    EXPECT_TRUE (pumpUntil ([&] { return host.kindsFor (hostIndex).back() == 'e'; }, 2000));

    // Not sent back to the instrument.
    rig.simulator.clearReceivedMessages();
    // After pumping, the simulator must have received nothing: an instrument edit is not echoed
    // back to it.
    pumpMessages (50);
    EXPECT_TRUE (rig.received().empty());
}

TEST_F (Processor, TheInstrumentsEditsReachTheHostWithinOneBlockWithoutTheMessageThread)
{
    struct Case { const char* what; std::function<void()> play; int hostIndex; float value; const char* gesture; };
    // Each case needs the same three things: the value reaches the host within one block, and then
    // again inside a gesture once messages are pumped.
    const Case cases[] = {
        { "knob",       [&] { rig.simulator.turnKnob (1, 60); },        hostIndexOf (1), 60.0f / (float) processor.hostParameterMaximum (hostIndexOf (1)), "bve" },
        { "controller", [&] { rig.simulator.sendController (74, 90); }, 624 + 74,        90.0f / 127.0f,  "bve" },
        { "program",    [&] { rig.simulator.pickProgram (2, 5); },      618,             203.0f / 791.0f, "bve" },
    };

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.play();
        // Waits until the controller has queued an event for the host, so the block below has
        // something to report.
        ASSERT_TRUE (waitUntil ([&] { return processor.getController().hostEvents().hasWaiting(); }));

        // Nothing here runs the message loop: the one block tells the host the value.
        midi.clear();
        processor.processBlock (audio, midi);
        // Only the value arrives from the block; no begin or end yet, since the message loop has
        // not run.
        EXPECT_EQ (host.kindsFor (c.hostIndex), "v");
        EXPECT_FLOAT_EQ (host.lastValue (c.hostIndex), c.value);

        // Hosts take gestures on the message thread: there the value comes again inside one.
        EXPECT_TRUE (pumpUntil ([&] { return host.kindsFor (c.hostIndex) == std::string ("v") + c.gesture; }, 2000))
            << host.kindsFor (c.hostIndex);
        EXPECT_FLOAT_EQ (host.lastValue (c.hostIndex), c.value);
    }
}

TEST_F (Processor, TheHostsEchoesOfTheInstrumentsSweepAreNotSentBackAndBothEndsAgree)
{
    // "Pitch 2" swept on the instrument; a host that hands back every value it was told one
    // block later, as hosts do with input parameter changes (by then the instrument is ahead).
    const int hostIndex = hostIndexOf (1);
    const float maximum = (float) processor.hostParameterMaximum (hostIndex);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    std::vector<float> told;
    size_t echoed = 0;

    // Models a host that hands back, one block later, every value it was told. It feeds the values
    // from the previous block to setParameter, runs a block, then collects this block's 'v'
    // entries for the parameter under the log's lock.
    auto blockWithEchoes = [&]
    {
        for (; echoed < told.size(); ++echoed)
            processor.setParameter (hostIndex, told[echoed]);

        midi.clear();
        processor.processBlock (audio, midi);
        const std::lock_guard<std::mutex> guard (host.lock);
        told.clear();
        echoed = 0;
        for (const auto& e : host.entries)
            if (e.index == hostIndex && e.kind == 'v')
                told.push_back (e.value);
    };

    rig.simulator.clearReceivedMessages();

    // Sweeps 10 to 69, waiting until the controller has each value before running a block.
    for (int value = 10; value < 70; ++value)
    {
        rig.simulator.turnKnob (1, value);
        ASSERT_TRUE (waitUntil ([&] { return processor.getController().getValue (1) == value; }));
        blockWithEchoes();
    }

    // Four more blocks let the last echoes come back with nothing new behind them.
    for (int i = 0; i < 4; ++i)
        blockWithEchoes();

    // A marker behind everything the plug-in may have sent: nothing but the marker arrives.
    processor.getController().sendController (7, 33);
    ASSERT_TRUE (simulatorReceives ({ 0xB0, 7, 33 }));
    EXPECT_EQ (rig.received(), (std::vector<Bytes> { { 0xB0, 7, 33 } }));

    // Instrument, controller and host all end on 69.
    EXPECT_EQ (rig.simulator.editBuffer()[1], 69);
    EXPECT_EQ (processor.getController().getValue (1), 69);
    EXPECT_FLOAT_EQ (host.lastValue (hostIndex), 69.0f / maximum);
}

TEST_F (Processor, TheHostsOwnValuesStillGoToTheInstrument)
{
    const int hostIndex = hostIndexOf (1);
    const float maximum = (float) processor.hostParameterMaximum (hostIndex);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    // First the instrument sets 40 and the host is told 40, so 40 is a value the host has already
    // heard.
    rig.simulator.turnKnob (1, 40);
    ASSERT_TRUE (waitUntil ([&] { return processor.getController().hostEvents().hasWaiting(); }));
    processor.processBlock (audio, midi);
    ASSERT_FLOAT_EQ (host.lastValue (hostIndex), 40.0f / maximum);

    // Once the instrument's gesture has ended (pumping lets it end), a value the host sets is
    // its own, even one it was told before when the program has changed since.
    struct Case { const char* what; std::function<void()> before; int value; };
    const Case cases[] = {
        { "a value reported before a program change", [&] { processor.getController().selectProgram (7, false, false); }, 40 },
        { "a new value",                              [] {},                                                             55 },
    };

    for (const auto& c : cases)
    {
        // Waits for the instrument's gesture to end and pumps 300 ms more before each case.
        pumpUntil ([&] { return host.kindsFor (hostIndex).back() == 'e'; }, 2000);
        pumpMessages (300);
        c.before();

        // A value the controller already holds would send nothing, so that case is skipped.
        if (processor.getController().getValue (1) == c.value)
            continue;

        processor.setParameter (hostIndex, (float) c.value / maximum);
        EXPECT_TRUE (waitUntil ([&] { return rig.simulator.editBuffer()[1] == c.value; })) << c.what;
    }
}

TEST_F (Processor, InstrumentControllersBecomeHostValuesWithoutTouchingTheProgram)
{
    const auto before = processor.getController().currentProgramData();
    // 0x3000 = 12288 of the 14-bit pitch-bend range.
    rig.simulator.sendController (74, 90);
    rig.simulator.sendPitchBend (0x3000);

    ASSERT_TRUE (pumpUntil ([&] { return processor.getControllerValue (624 + 74) == 90
                                       && processor.getControllerValue (880) == 0x3000; }));
    EXPECT_FLOAT_EQ (host.lastValue (624 + 74), 90.0f / 127.0f);
    EXPECT_EQ (host.kindsFor (624 + 74).front(), 'b');
    EXPECT_TRUE (pumpUntil ([&] { return host.kindsFor (624 + 74).back() == 'e'; }, 2000));
    // Controllers and pitch bend leave the stored program data unchanged.
    EXPECT_EQ (processor.getController().currentProgramData(), before);
    EXPECT_EQ (processor.getParameterText (624 + 74), "90");
}

TEST_F (Processor, HostNotesReachTheInstrumentAndInstrumentNotesReachTheHost)
{
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    // Note 64 at velocity 90 on channel 1 at sample 100, then program change 9 at sample 200.
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 100);
    midi.addEvent (juce::MidiMessage::programChange (1, 9), 200);
    processor.processBlock (audio, midi);

    EXPECT_TRUE (simulatorReceives ({ 0x90, 64, 90 }));
    EXPECT_TRUE (simulatorReceives ({ 0xC0, 9 }));          // host program change: a selection of our own
    // The host's program change selects program 9 on the controller as well as on the instrument.
    EXPECT_EQ (processor.getController().getCurrentProgram(), 9);

    rig.simulator.playNote (50, 70);
    // Each poll runs a block, since incoming instrument notes reach the host only through
    // processBlock's MIDI output.
    ASSERT_TRUE (waitUntil ([&]
    {
        midi.clear();
        processor.processBlock (audio, midi);

        for (const auto meta : midi)
            if (meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 50)
                return true;
        return false;
    }));

    // The processor produces no audio: channel 1 stays silent.
    EXPECT_EQ (audio.getMagnitude (1, 0, 512), 0.0f);
}

//==============================================================================
TEST_F (Processor, StateSavesTheCurrentProgramWithItsEdits)
{
    auto& controller = processor.getController();
    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, 17 });
    const auto current = controller.currentProgramData();
    const auto entryZeroBefore = controller.getProgramBank().slotRecord (0);

    // A fresh plug-in stores its current program as entry 0, after writing the entries.
    juce::MemoryBlock state;
    // Saving writes the current program into entry 0 after the entries were written, so the chunk
    // still holds the old entry 0.
    processor.getStateInformation (state);

    // The full chunk, then the bypass switch (off).
    ASSERT_EQ (state.getSize(), 102430u + 13u);
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());
    EXPECT_EQ (0, std::memcmp (bytes + 102430, "TonvexBypass\0", 13));
    EXPECT_EQ (0, std::memcmp (bytes, "Prophet12TonvexBankVersion100", 29));
    EXPECT_EQ (0, std::memcmp (bytes + 29, entryZeroBefore.data(), 1024));
    // 101405 = 29 + 99 × 1024, where the current program starts.
    EXPECT_EQ (0, std::memcmp (bytes + 101405, current.data(), 1024));
    EXPECT_EQ (bytes[102429], 0);
    EXPECT_EQ (controller.presetIndex.load(), 0);
    // After the save, entry 0 holds the current sound.
    EXPECT_EQ (controller.getProgramBank().slotRecord (0), current);

    // With entry 7 chosen and then edited, the edited sound is saved; entry 7 stays as it was.
    processor.setCurrentProgram (7);
    const auto entry7 = controller.getProgramBank().slotRecord (7);
    // Picks a value that differs from entry 7's own, so the edit is a real change.
    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, entry7[85] == 44 ? 45 : 44 });
    const auto edited = controller.currentProgramData();

    juce::MemoryBlock second;
    processor.getStateInformation (second);
    ASSERT_EQ (second.getSize(), 102430u + 13u);
    bytes = static_cast<const juce::uint8*> (second.getData());
    EXPECT_EQ (0, std::memcmp (bytes + 101405, edited.data(), 1024));
    // Entry 7 sits at 29 + 7 × 1024 and keeps its saved record; only the current program slot
    // carries the edit.
    EXPECT_EQ (0, std::memcmp (bytes + 29 + 7 * 1024, entry7.data(), 1024));
    // The index byte now names entry 7.
    EXPECT_EQ (bytes[102429], 7);
    EXPECT_EQ (controller.getProgramBank().slotRecord (7), entry7);
}

TEST_F (Processor, StateRestoredIntoANewInstanceGivesTheSameSoundAndBytes)
{
    processor.changeProgramName (4, "Saved Lead");
    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, 99 });
    const int cutoff = hostIndexOf (85);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    TonvexAudioProcessor restored { rig.service, rig.folder.path() };
    auto& controller = restored.getController();
    // Clears events from construction, so the refresh checked below comes from the restore.
    takeEvents (controller);
    restored.setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < 99; ++i)
        ASSERT_EQ (restored.getProgramName (i), processor.getProgramName (i)) << i;

    EXPECT_EQ (restored.getProgramName (4), "Saved Lead");
    EXPECT_EQ (controller.currentProgramData(), processor.getController().currentProgramData());
    EXPECT_EQ (restored.getCurrentProgram(), 4);
    EXPECT_FLOAT_EQ (restored.getParameter (cutoff), 99.0f / 164.0f);
    EXPECT_TRUE (contains (takeEvents (controller), DeviceEvent::refresh()));

    juce::MemoryBlock resaved;
    restored.getStateInformation (resaved);
    // Restoring then saving gives back the same bytes.
    EXPECT_EQ (resaved, state);
}

TEST_F (Processor, ShortOrGarbageChunksChangeNothing)
{
    auto& bank = processor.getController().getProgramBank();
    const auto slots = bank.allSlotData();
    const auto current = processor.getController().currentProgramData();

    // 102443 bytes: a full chunk plus the 13-byte bypass part.
    juce::MemoryBlock garbage (102443, false);
    garbage.fillWith (0x55);

    // Short, cut and full-length garbage, the last with a valid bypass switch behind it.
    garbage.copyFrom ("TonvexBypass\1", 102430, 13);

    // Sizes: empty, one short of the 29-byte header, header only, one short of the current
    // program's offset, mid-entries, full chunk without bypass, and full chunk with bypass.
    for (const int size : { 0, 28, 29, 101404, 5000, 102430, 102443 })
        processor.setStateInformation (garbage.getData(), size);

    // Sizes: empty, header only, one short of 1057, and exactly 1057.
    for (const int size : { 0, 33, 1056, 1057 })
        processor.setCurrentProgramStateInformation (garbage.getData(), size);

    processor.setStateInformation (nullptr, 102430);
    EXPECT_EQ (bank.allSlotData(), slots);
    EXPECT_EQ (processor.getController().currentProgramData(), current);
    // Bypass stays off, so the bypass byte behind the garbage was not applied.
    EXPECT_FALSE (processor.getBypassParameter()->getValue() >= 0.5f);
}

TEST_F (Processor, CurrentProgramChunkGoesToTheCurrentEntry)
{
    auto& controller = processor.getController();
    processor.setCurrentProgram (3);
    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, 33 });
    const auto current = controller.currentProgramData();

    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);
    // 1057 bytes = 33 + 1024.
    ASSERT_EQ (chunk.getSize(), 1057u);
    // Getting the chunk also stores the edited current sound into entry 3.
    EXPECT_EQ (controller.getProgramBank().slotRecord (3), current);

    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, 44 });
    takeEvents (controller);
    // Restoring the chunk brings back value 33, writes it to entry 3 again and raises a refresh.
    processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (controller.currentProgramData(), current);
    EXPECT_EQ (controller.getProgramBank().slotRecord (3), current);
    EXPECT_TRUE (contains (takeEvents (controller), DeviceEvent::refresh()));
}

//==============================================================================
namespace
{
    bool isEditBufferDump (const Bytes& m)
    {
        // An edit-buffer dump is matched by its 1176-byte length and its four leading bytes.
        return m.size() == 1176 && m[0] == 0xF0 && m[1] == 0x01 && m[2] == 0x2B && m[3] == 0x03;
    }

    /** Sends a marker through the same port and waits for it, then counts the edit-buffer
        dumps the simulator received from message `from` on: nothing sent before the marker
        can still be on its way. */
    int editBufferDumpsSince (TonvexAudioProcessor& processor, SimulatedRig& rig, int from)
    {
        // A marker of its own each time: one left from an earlier call proves nothing.
        static int markersSent = 0;
        // Masking with 0x7F keeps the value in MIDI data range; it wraps after 127 calls.
        const Bytes marker { 0xB0, 0x55, (juce::uint8) (++markersSent & 0x7F) };
        // The marker takes the controller's own ports, the same path the dumps take, so it arrives
        // behind them.
        processor.getController().getPorts().sendController (1, marker[1], marker[2]);

        std::vector<Bytes> received;
        const bool arrived = waitUntil ([&]
        {
            // Rereads from `from` each time, so only messages since the case began are counted.
            received = rig.received (from);
            return std::find (received.begin(), received.end(), marker) != received.end();
        });

        EXPECT_TRUE (arrived);
        return (int) std::count_if (received.begin(), received.end(), isEditBufferDump);
    }

    /** The full chunk of a plug-in whose current program is the given one. */
    juce::MemoryBlock projectWithSound (TonvexAudioProcessor& processor, const ProgramRecord& sound)
    {
        // Sets the current sound, then saves, so the chunk's current program is that sound.
        processor.getController().getProgramBank().setCurrent (sound);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }
}

TEST_F (Processor, ARestoredProjectIsRecalledOnTheInstrumentOnce)
{
    auto& controller = processor.getController();
    // Globals must have arrived before a restore can recall the sound.
    controller.requestGlobals();
    ASSERT_TRUE (waitUntil ([&] { return controller.globalsReceived(); }));
    ASSERT_TRUE (controller.isTotalRecallOn());

    const auto saved = LibrarySamples::sampleRecord (77);
    const auto project = projectWithSound (processor, saved);
    const auto programChunk = [&]
    {
        juce::MemoryBlock chunk;
        processor.getCurrentProgramStateInformation (chunk);
        return chunk;
    }();

    // A dump is expected once only when recall is on and the restored sound differs from the
    // current one.
    struct Case { const char* name; bool recallOn; bool soundChanged; bool wholeProject; int dumps; };
    const Case cases[] = {
        { "project, other sound before", true, true, true, 1 },
        { "project, same sound before", true, false, true, 0 },
        { "program chunk, other sound before", true, true, false, 1 },
        { "project, total recall off", false, true, true, 0 },
    };

    for (const auto& c : cases)
    {
        controller.setTotalRecallOn (c.recallOn);

        // A different current sound, so the restore really changes it.
        if (c.soundChanged)
            controller.getProgramBank().setCurrent (LibrarySamples::sampleRecord (5));

        // Marks where this case's messages start.
        const int from = rig.simulator.receivedMessages().size();
        const auto& chunk = c.wholeProject ? project : programChunk;

        if (c.wholeProject)
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        else
            processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (controller.currentProgramData(), saved) << c.name;
        EXPECT_EQ (editBufferDumpsSince (processor, rig, from), c.dumps) << c.name;

        if (c.dumps > 0)
            EXPECT_EQ (rig.simulator.editBuffer(), saved) << c.name;
    }

    // The last case turned recall off, which the settings show as 1 in that byte.
    EXPECT_EQ (controller.getSettings().get (SettingsBlock::totalRecallOffByte), 1);
}

TEST_F (Processor, AProjectOpenedWhileTheInstrumentIsSilentIsRecalledWhenItAnswers)
{
    auto& controller = processor.getController();
    const auto saved = LibrarySamples::sampleRecord (78);
    const auto project = projectWithSound (processor, saved);
    controller.getProgramBank().setCurrent (LibrarySamples::sampleRecord (6));

    // The instrument does not answer the probe the restore sends: nothing goes out.
    rig.simulator.setSilent (true);
    const int from = rig.simulator.receivedMessages().size();
    processor.setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_FALSE (controller.globalsReceived());
    EXPECT_EQ (editBufferDumpsSince (processor, rig, from), 0);

    // It answers the editor's next probe: the sound goes out once, with the edit made
    // in the meantime, since that is what the editor shows.
    processor.applyEdit ({ ProgramEdit::Origin::editor, 85, 3 });
    auto expected = saved;
    expected[85] = 3;
    rig.simulator.setSilent (false);
    controller.requestGlobals();
    ASSERT_TRUE (waitUntil ([&] { return controller.globalsReceived(); }));
    // The count starts from the same `from`, so this one dump is the only one since the restore.
    EXPECT_EQ (editBufferDumpsSince (processor, rig, from), 1);
    EXPECT_EQ (rig.simulator.editBuffer(), expected);

    // Later probes send nothing more.
    controller.requestGlobals();
    ASSERT_TRUE (waitUntil ([&] { return controller.globalsReceived(); }));
    // Still one: the recall happens once only.
    EXPECT_EQ (editBufferDumpsSince (processor, rig, from), 1);
}

TEST_F (Processor, HostProgramsAreThePresetBank)
{
    EXPECT_EQ (processor.getNumPrograms(), 99);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (int i = 0; i < 99; ++i)
        EXPECT_TRUE (processor.getProgramName (i).isNotEmpty()) << i;

    processor.setCurrentProgram (12);
    // Selecting host program 12 loads entry 12 as the current sound.
    EXPECT_EQ (processor.getController().currentProgramData(), processor.getController().getProgramBank().slotRecord (12));

    // Out of range: ignored.
    processor.setCurrentProgram (99);
    // Both out-of-range numbers leave program 12 selected.
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 12);
}
