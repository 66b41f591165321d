// What the device controller makes of the messages the instrument sends: NRPN
// assembly, program changes, controllers, the to-host buffer and SysEx dumps.

#include "DeviceRig.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Every test starts from a controller whose start-up traffic has already been taken from the
    // rig service and from its event queue, so only what the test causes shows up.
    struct ControllerInput : public ::testing::Test
    {
        ControllerInput()
        {
            // The lambda captures this, so the destructor clears it before the fixture is gone.
            rig.service.flush = [this] { controller.getPorts().flush(); };
            rig.service.take();
            takeEvents (controller);
        }

        ~ControllerInput() override { rig.service.flush = nullptr; }

        void receive (const juce::MidiMessage& m) { controller.handleIncomingMidiMessage (nullptr, m); }
        void receiveController (int number, int value) { receive (juce::MidiMessage::controllerEvent (1, number, value)); }

        // NRPN order: CC99 and CC98 select the parameter, CC6 and CC38 carry the value; the
        // expectations show the change taken on the CC38 step.
        void receiveNrpn (int msb, int lsb, int valueMsb, int valueLsb)
        {
            receiveController (99, msb);
            receiveController (98, lsb);
            receiveController (6, valueMsb);
            receiveController (38, valueLsb);
        }

        /** A program dump or edit-buffer dump of a record, as the instrument frames it. */
        static juce::MemoryBlock dump (const ProgramRecord& record, int command, int bank = 0, int program = 0, juce::uint8 model = 0x2B)
        {
            juce::MemoryOutputStream out;
            // Four header bytes: F0, 01, the model byte and the command.
            const juce::uint8 head[] = { 0xF0, 0x01, model, (juce::uint8) command };
            out.write (head, 4);

            // Only a program dump (command 2) carries bank and program bytes; an edit-buffer dump
            // (command 3) goes straight on to the packed record.
            if (command == 2)
            {
                out.writeByte ((char) bank);
                out.writeByte ((char) program);
            }

            const auto packed = packProgram (record);
            out.write (packed.data(), packed.size());
            out.writeByte ((char) 0xF7);
            return out.getMemoryBlock();
        }

        static ProgramRecord recordWithName (const char* name)
        {
            auto record = initProgram();
            // The name is copied without a terminator, so bytes past its length keep initProgram's
            // text: "Located" over "Basic Program" gives "Locatedrogram" and its padding.
            std::memcpy (record.data() + ProgramFormat::nameOffset, name, std::strlen (name));
            return record;
        }

        RecordingRig rig;
        // Declared after rig, whose service and folder it takes; members are built in declaration
        // order.
        MidiCntrState controller { rig.service, rig.folder.path() };
    };
}

//==============================================================================
TEST_F (ControllerInput, NrpnFromTheInstrumentBecomesAParameterChange)
{
    receiveNrpn (0, 18, 0, 60);                 // "Pitch 2"
    receiveController (38, 61);                 // data entry alone reuses the selection
    receiveController (6, 1);                   // MSB alone changes nothing yet
    receiveNrpn (0, 0, 0, 5);                   // number 0 is a real parameter
    receiveNrpn (4, 18, 0, 9);                  // 530: layer-B "Pitch 2"

    // Expected indices: selection 18 maps to 1, 0 to 0, and 4 × 128 + 18 = 530 to 513; the lone
    // CC38 gives 61 for index 1 without a new selection.
    const Events expected { DeviceEvent::parameterChange (1, 60), DeviceEvent::parameterChange (1, 61),
                            DeviceEvent::parameterChange (0, 5), DeviceEvent::parameterChange (513, 9) };

    // Each change is applied to the current program and reported to the processor and the editor.
    EXPECT_EQ (takeHostEvents (controller), expected);
    // Both queues hold the same four changes, and the program keeps the last value per index: 61
    // and 9.
    EXPECT_EQ (takeEvents (controller), expected);
    EXPECT_EQ (controller.getValue (1), 61);
    EXPECT_EQ (controller.getValue (513), 9);
}

TEST_F (ControllerInput, NrpnWithoutASelectionIsDropped)
{
    // No CC99 or CC98 has arrived since construction, so data entry has nothing to apply to.
    receiveController (6, 0);
    receiveController (38, 5);
    EXPECT_TRUE (takeHostEvents (controller).empty());
}

TEST_F (ControllerInput, InstrumentLocationsSelectTheWholeSlotOnce)
{
    // slot = bank × 99 + program; U3 P6 is bank 2, program 5, so 2 × 99 + 5 = 203, and the last
    // case keeps bank 0 from slot 0, giving slot 3.
    struct Case { int startSlot, bankSelect, program, slot; bool selects; };
    const Case cases[] = {
        { 0,   2,  5, 203, true  },    // U1 P1 -> U3 P6
        { 5,   2,  5, 203, true  },    // U1 P6 -> U3 P6: same program number, other bank
        { 203, -1, 5, 203, false },    // the same program change again
        { 203, 2,  5, 203, false },    // the same bank and program again
        { 203, -1, 6, 204, true  },    // a program change alone keeps the bank
        { 0,   9,  3, 3,   true  },    // a bank beyond the eighth is ignored
    };

    for (const auto& c : cases)
    {
        // Each case selects its start slot and then drains both queues and the service, so no
        // earlier case leaves traffic behind.
        controller.selectProgram (c.startSlot, false, false);
        takeEvents (controller);
        rig.service.take();

        // -1 means no CC32 bank select comes before the program change.
        if (c.bankSelect >= 0)
            receiveController (32, c.bankSelect);

        receive (juce::MidiMessage::programChange (1, c.program));

        const int bank = c.slot / 99, program = c.slot % 99;
        SCOPED_TRACE (juce::String (c.startSlot) + " -> " + juce::String (c.slot));
        EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), c.slot);
        EXPECT_EQ (controller.currentProgramData(), controller.getBank (bank).slotRecord (program));

        const auto selected = DeviceEvent::parameterChange (ParameterTable::programNumberIndex, c.slot);

        if (c.selects)
        {
            // The editor refreshes, the host hears the new slot and the instrument gets it back.
            EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::refresh(), selected }));
            EXPECT_EQ (takeHostEvents (controller), (Events { selected }));
            // The new slot goes back to the instrument as CC32 with the bank, then a program
            // change.
            EXPECT_EQ (rig.service.takeMessages(), (std::vector<Bytes> { { 0xB0, 32, (juce::uint8) bank }, { 0xC0, (juce::uint8) program } }));
        }
        else
        {
            // Selecting the slot already current sends nothing anywhere.
            EXPECT_TRUE (takeEvents (controller).empty());
            EXPECT_TRUE (takeHostEvents (controller).empty());
            EXPECT_TRUE (rig.service.takeMessages().empty());
        }
    }
}

TEST_F (ControllerInput, ControllersAndBendGoToHostParametersNotToTheProgram)
{
    const auto before = controller.currentProgramData();
    const int channel = controller.getMidiChannel();

    // Expected host indices: CC7 to 631, CC1 to 625, pitch bend to 880, polyphonic aftertouch to
    // 752 + note and channel pressure to 881; none of them touches the program.
    receiveController (7, 100);
    receiveController (1, 64);
    // 0x2000 = 8192 is the centre of the 14-bit wheel; a bend on channel 3 still reaches the host.
    receive (juce::MidiMessage::pitchWheel (3, 0x2000));
    receive (juce::MidiMessage::aftertouchChange (1, 60, 33));
    receive (juce::MidiMessage::channelPressureChange (1, 44));

    EXPECT_EQ (controller.currentProgramData(), before);
    EXPECT_EQ (takeHostEvents (controller),
               (Events { DeviceEvent::hostValue (631, 100), DeviceEvent::hostValue (625, 64), DeviceEvent::hostValue (880, 8192),
                         DeviceEvent::hostValue (752 + 60, 33), DeviceEvent::hostValue (881, 44) }));
    // Only the modulation wheel and pitch bend go to the editor, under the controller's own MIDI
    // channel rather than the one they came in on.
    EXPECT_EQ (takeEvents (controller),
               (Events { DeviceEvent::controllerChange (channel, 1, 64), DeviceEvent::pitchBend (channel, 8192) }));
}

TEST_F (ControllerInput, InstrumentMessagesReachTheHostSpreadOverTheBlock)
{
    receive (juce::MidiMessage (0xF8));                    // clock: never forwarded
    receive (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    receiveController (99, 1);                             // NRPN traffic: never forwarded
    receiveController (74, 20);
    receive (juce::MidiMessage::noteOff (1, 60));

    juce::MidiBuffer hostMidi;
    hostMidi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 1), 3);
    // The expected list lacks the host's own note on 40 at sample 3: the block ends up carrying
    // only what the instrument sent, each message placed inside the 512 samples.
    controller.routeBlock (hostMidi, 512, 48000);

    std::vector<Bytes> toHost;
    for (const auto meta : hostMidi)
    {
        toHost.push_back (bytesOf (meta.getMessage()));
        EXPECT_TRUE (juce::isPositiveAndBelow (meta.samplePosition, 512));
    }

    // noteOff without a velocity gives 0, hence 0x80, 60, 0.
    EXPECT_EQ (toHost, (std::vector<Bytes> { { 0x90, 60, 100 }, { 0xB0, 74, 20 }, { 0x80, 60, 0 } }));
}

TEST_F (ControllerInput, MessagesTheHostDidNotTakeForHalfASecondAreDropped)
{
    receive (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    // 600 ms is past the half-second limit, so only the second note survives.
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    receive (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100));

    juce::MidiBuffer hostMidi;
    controller.routeBlock (hostMidi, 512, 48000);
    ASSERT_EQ (hostMidi.getNumEvents(), 1);
    EXPECT_EQ ((*hostMidi.begin()).getMessage().getNoteNumber(), 62);
}

//==============================================================================
TEST_F (ControllerInput, EditBufferDumpBecomesTheCurrentProgram)
{
    const auto record = recordWithName ("Edit Buffer");
    auto message = dump (record, 3);

    // One byte short: ignored.
    juce::MemoryBlock shortMessage (message.getData(), message.getSize() - 1);
    controller.handleSysEx (shortMessage);
    EXPECT_NE (controller.currentProgramData(), record);

    controller.handleSysEx (message);
    EXPECT_EQ (controller.currentProgramData(), record);
    EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::refresh() }));
}

TEST_F (ControllerInput, ProgramDumpIsStoredAtItsLocationAndSelected)
{
    const auto record = recordWithName ("Located");
    // Both a slot and the current program change, hence bankChanged followed by refresh.
    controller.handleSysEx (dump (record, 2, 4, 7, 0x2A));   // the keyboard model's byte is accepted too

    EXPECT_EQ (controller.getBank (4).slotRecord (7), record);
    EXPECT_EQ (controller.getCurrentBank(), 4);
    EXPECT_EQ (controller.getCurrentProgram(), 7);
    EXPECT_EQ (controller.currentProgramData(), record);
    EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::bankChanged(), DeviceEvent::refresh() }));
}

TEST_F (ControllerInput, MessagesThatAreNotDumpsChangeNothing)
{
    const auto before = controller.currentProgramData();
    const auto bank0 = controller.getBank (0).allSlotData();
    const auto record = recordWithName ("Nowhere");

    // Each entry fails a different check: bank 8 (banks run 0..7), program 99, model byte 0x2C,
    // command 4, an identity reply, a two-byte fragment and an empty block.
    const std::vector<juce::MemoryBlock> messages = {
        dump (record, 2, 8, 0),                                   // a bank that does not exist
        dump (record, 2, 0, 99),                                  // a slot that does not exist
        dump (record, 3, 0, 0, 0x2C),                             // another model
        dump (record, 4),                                         // another command
        juce::MemoryBlock ("\xF0\x7E\x00\x06\x02\x01\xF7", 7),    // identity reply
        juce::MemoryBlock ("\xF0\x01", 2),
        juce::MemoryBlock(),
    };

    for (const auto& m : messages)
        controller.handleSysEx (m);

    EXPECT_EQ (controller.currentProgramData(), before);
    EXPECT_EQ (controller.getBank (0).allSlotData(), bank0);
    EXPECT_TRUE (takeEvents (controller).empty());
}

TEST_F (ControllerInput, GlobalDumpFillsTheGlobalsAndTurnsOnline)
{
    juce::MemoryOutputStream out;
    out.write ("\xF0\x01\x2B\x0F", 4);
    // 120 value bytes follow command 0x0F, cycling 1..100 (i % 100 + 1), so global 0 reads 1 and
    // global 99 reads 100.
    for (int i = 0; i < 120; ++i)
        out.writeByte ((char) (i % 100 + 1));
    out.writeByte ((char) 0xF7);

    controller.handleSysEx (out.getMemoryBlock());
    EXPECT_EQ (controller.getGlobal (0), 1);
    EXPECT_EQ (controller.getGlobal (99), 100);
    EXPECT_TRUE (controller.globalsReceived());
    EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::online() }));

    // Asking for the globals again clears the received flag and reports offline until the next
    // global dump.
    controller.requestGlobals();
    EXPECT_FALSE (controller.globalsReceived());
    EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::offline() }));
}

TEST_F (ControllerInput, BankReceptionIsDrivenByTheDumpItWaitsFor)
{
    // Reception of all user banks from bank 2 first asks for bank 2, program 0 with command 5.
    controller.startBankReception (MidiCntrState::allUserBanks, 2);
    EXPECT_EQ (rig.service.takeMessages(), (std::vector<Bytes> { { 0xF0, 0x01, 0x2B, 0x05, 0x02, 0x00, 0xF7 } }));

    const auto before = controller.currentProgramData();
    const auto record = recordWithName ("Received");
    const auto stray = recordWithName ("Stray");

    // Slots 198..395 span banks 2 and 3; each awaited dump must trigger the request for the next
    // slot, so the test walks the chain one dump at a time.
    for (int slot = 2 * 99; slot < 4 * 99; ++slot)
    {
        const int bank = slot / 99, program = slot % 99;
        SCOPED_TRACE (juce::String (bank) + "/" + juce::String (program));

        // A dump it does not wait for (a repeat, a program further on) is stored and
        // drives nothing.
        if (program == 40)
        {
            // A dump for program 70 and a repeat of 39 arrive while 40 is awaited: both are stored
            // and reported as bankChanged, and neither sends a request.
            controller.handleSysEx (dump (stray, 2, bank, 70));
            controller.handleSysEx (dump (record, 2, bank, program - 1));
            EXPECT_TRUE (rig.service.takeMessages().empty());
            EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::bankChanged(), DeviceEvent::bankChanged() }));
            EXPECT_EQ (controller.getBank (bank).slotRecord (70), stray);
        }

        controller.handleSysEx (dump (record, 2, bank, program));
        EXPECT_EQ (controller.getBank (bank).slotRecord (program), record);

        // Slot 395 is bank 3, program 98, the last one asked for: no request follows, and
        // progress, bankChanged and transferEnd close the reception.
        if (slot == 4 * 99 - 1)
        {
            EXPECT_TRUE (rig.service.takeMessages().empty());
            EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::transferProgress (3, 98), DeviceEvent::bankChanged(),
                                                          DeviceEvent::transferEnd() }));
        }
        else
        {
            // The request names the next slot, e.g. after slot 296 (bank 2, program 98) comes bank
            // 3, program 0.
            const auto next = Bytes { 0xF0, 0x01, 0x2B, 0x05, (juce::uint8) ((slot + 1) / 99), (juce::uint8) ((slot + 1) % 99), 0xF7 };
            ASSERT_EQ (rig.service.takeMessages(), std::vector<Bytes> { next });
            ASSERT_EQ (takeEvents (controller), (Events { DeviceEvent::transferProgress (bank, program) }));
        }
    }

    // Received programs go to the banks only.
    EXPECT_EQ (controller.currentProgramData(), before);

    // After the reception a dump of a program it did not ask for is a single program again.
    controller.endBankReception();
    // With reception ended, an unrequested program dump goes to the current program again.
    controller.handleSysEx (dump (record, 2, 1, 1));
    EXPECT_EQ (controller.currentProgramData(), record);
}

TEST_F (ControllerInput, ACancelledReceptionHandsLaterDumpsBackToTheCurrentProgram)
{
    const auto before = controller.currentProgramData();
    // Ending after the first dump leaves the request for bank 0, program 1 already sent.
    controller.startBankReception (MidiCntrState::allUserBanks, 0);
    controller.handleSysEx (dump (recordWithName ("First"), 2, 0, 0));
    controller.endBankReception();
    EXPECT_FALSE (controller.isReceivingBanks());
    rig.service.take();
    takeEvents (controller);

    // The answer to the request still on its way belongs to its slot and asks for nothing
    // more, however often it arrives.
    const auto late = recordWithName ("Late");
    for (int copy = 0; copy < 2; ++copy)
    {
        // Each copy is stored in bank 0, slot 1 and reported as bankChanged, leaving the current
        // program alone and sending no request.
        controller.handleSysEx (dump (late, 2, 0, 1));
        EXPECT_EQ (controller.getBank (0).slotRecord (1), late);
        EXPECT_EQ (controller.currentProgramData(), before);
        EXPECT_EQ (takeEvents (controller), (Events { DeviceEvent::bankChanged() }));
        EXPECT_TRUE (rig.service.takeMessages().empty());
    }

    // A program the instrument sends by itself is its current program again.
    const auto picked = recordWithName ("Picked");
    controller.handleSysEx (dump (picked, 2, 1, 7));
    EXPECT_EQ (controller.currentProgramData(), picked);
    EXPECT_EQ (controller.getCurrentBank(), 1);
    EXPECT_EQ (controller.getCurrentProgram(), 7);
}

TEST_F (ControllerInput, OneBankReceptionEndsAfterItsLastProgram)
{
    // Single-bank reception of bank 7: take() discards each request, so after the 99th dump the
    // service must stay empty.
    controller.startBankReception (MidiCntrState::singleBank, 7);

    for (int program = 0; program < 99; ++program)
    {
        rig.service.take();
        controller.handleSysEx (dump (initProgram(), 2, 7, program));
    }

    EXPECT_TRUE (rig.service.takeMessages().empty());
    EXPECT_EQ (takeEvents (controller).back(), DeviceEvent::transferEnd());
    EXPECT_FALSE (controller.isReceivingBanks());
}

TEST_F (ControllerInput, SysExCutShortIsNeverTakenForADump)
{
    const auto record = recordWithName ("Cut Short");
    auto message = dump (record, 3);
    const auto before = controller.currentProgramData();

    // The F7 never came: the partial notification flushes it to the dispatcher,
    // which finds it too short.
    receive (juce::MidiMessage (message.getData(), (int) message.getSize() - 1));
    // The partial-SysEx callback with no data flushes the pending bytes; one byte short of a whole
    // dump, they are rejected like the short message in the edit-buffer test.
    controller.handlePartialSysexMessage (nullptr, nullptr, 0, 0.0);
    EXPECT_EQ (controller.currentProgramData(), before);

    // A later complete dump is taken whole, with nothing left over in front of it.
    receive (juce::MidiMessage (message.getData(), (int) message.getSize()));
    EXPECT_EQ (controller.currentProgramData(), record);
}
