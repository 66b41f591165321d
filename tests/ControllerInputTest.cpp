// What the device controller makes of the messages the instrument sends: NRPN
// assembly, program changes, controllers, the to-host buffer and SysEx dumps.

#include "DeviceRig.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    struct ControllerInput : public ::testing::Test
    {
        ControllerInput()
        {
            rig.service.flush = [this] { controller.getPorts().flush(); };
            rig.service.take();
            controller.takeEvents();
        }

        ~ControllerInput() override { rig.service.flush = nullptr; }

        void receive (const juce::MidiMessage& m) { controller.handleIncomingMidiMessage (nullptr, m); }
        void receiveController (int number, int value) { receive (juce::MidiMessage::controllerEvent (1, number, value)); }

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
            const juce::uint8 head[] = { 0xF0, 0x01, model, (juce::uint8) command };
            out.write (head, 4);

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
            std::memcpy (record.data() + ProgramFormat::nameOffset, name, std::strlen (name));
            return record;
        }

        RecordingRig rig;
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

    EXPECT_EQ (controller.takeReceivedChanges(),
               (juce::Array<juce::uint32> { (1u << 16) + 60, (1u << 16) + 61, 5u, (513u << 16) + 9 }));

    // Nothing of this touches the current program until the processor applies it.
    EXPECT_EQ (controller.getValue (1), initProgram()[1]);
}

TEST_F (ControllerInput, NrpnWithoutASelectionIsDropped)
{
    receiveController (6, 0);
    receiveController (38, 5);
    EXPECT_TRUE (controller.takeReceivedChanges().isEmpty());
}

TEST_F (ControllerInput, BankSelectAndProgramChangeSelectAndEchoTheSlot)
{
    receiveController (32, 2);
    receive (juce::MidiMessage::programChange (1, 5));

    EXPECT_EQ (controller.getCurrentBank(), 2);
    EXPECT_EQ (controller.getCurrentProgram(), 5);
    EXPECT_EQ (controller.currentProgramData(), controller.getBank (2).slotRecord (5));

    EXPECT_TRUE (controller.takeEvents().contains (ChangeEvents::refresh));

    // On the message thread (as here) the host is told at once, not later.
    EXPECT_TRUE (controller.takeDeferredNotifications().isEmpty());

    // The same program change again is ignored.
    controller.takeEvents();
    receive (juce::MidiMessage::programChange (1, 5));
    EXPECT_TRUE (controller.takeEvents().isEmpty());
}

TEST_F (ControllerInput, BankSelectBeyondTheEighthBankIsIgnored)
{
    receiveController (32, 9);
    receive (juce::MidiMessage::programChange (1, 3));
    EXPECT_EQ (controller.getCurrentBank(), 0);
    EXPECT_EQ (controller.getCurrentProgram(), 3);
}

TEST_F (ControllerInput, ProgramChangeFromAnotherThreadIsReportedOnTheMessageThread)
{
    std::thread midiThread ([&] { receive (juce::MidiMessage::programChange (1, 7)); });
    midiThread.join();

    EXPECT_EQ (controller.takeDeferredNotifications(),
               (juce::Array<juce::uint32> { ((juce::uint32) ParameterTable::programNumberIndex << 16) + 7 }));
}

TEST_F (ControllerInput, ControllersAndBendGoToHostParametersNotToTheProgram)
{
    const auto before = controller.currentProgramData();
    const int channel = controller.getMidiChannel();

    receiveController (7, 100);
    receiveController (1, 64);
    receive (juce::MidiMessage::pitchWheel (3, 0x2000));
    receive (juce::MidiMessage::aftertouchChange (1, 60, 33));
    receive (juce::MidiMessage::channelPressureChange (1, 44));

    EXPECT_EQ (controller.currentProgramData(), before);
    EXPECT_EQ (controller.takeReceivedControllerValues(),
               (juce::Array<juce::uint32> { (631u << 16) + 100, (625u << 16) + 64, (880u << 16) + 8192,
                                            ((752u + 60) << 16) + 33, (881u << 16) + 44 }));
    EXPECT_EQ (controller.takeEvents(),
               (juce::Array<juce::uint32> { ChangeEvents::controller (channel, 1, 64), ChangeEvents::pitchBend (channel, 8192) }));
    EXPECT_TRUE (controller.takeReceivedChanges().isEmpty());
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
    controller.routeBlock (hostMidi, 512, 48000);

    std::vector<Bytes> toHost;
    for (const auto meta : hostMidi)
    {
        toHost.push_back (bytesOf (meta.getMessage()));
        EXPECT_TRUE (juce::isPositiveAndBelow (meta.samplePosition, 512));
    }

    EXPECT_EQ (toHost, (std::vector<Bytes> { { 0x90, 60, 100 }, { 0xB0, 74, 20 }, { 0x80, 60, 0 } }));
}

TEST_F (ControllerInput, MessagesTheHostDidNotTakeForHalfASecondAreDropped)
{
    receive (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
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
    EXPECT_EQ (controller.takeEvents(), (juce::Array<juce::uint32> { ChangeEvents::refresh }));
}

TEST_F (ControllerInput, ProgramDumpIsStoredAtItsLocationAndSelected)
{
    const auto record = recordWithName ("Located");
    controller.handleSysEx (dump (record, 2, 4, 7, 0x2A));   // the keyboard model's byte is accepted too

    EXPECT_EQ (controller.getBank (4).slotRecord (7), record);
    EXPECT_EQ (controller.getCurrentBank(), 4);
    EXPECT_EQ (controller.getCurrentProgram(), 7);
    EXPECT_EQ (controller.currentProgramData(), record);
    EXPECT_EQ (controller.takeEvents(), (juce::Array<juce::uint32> { ChangeEvents::bankChanged, ChangeEvents::refresh }));
}

TEST_F (ControllerInput, MessagesThatAreNotDumpsChangeNothing)
{
    const auto before = controller.currentProgramData();
    const auto bank0 = controller.getBank (0).allSlotData();
    const auto record = recordWithName ("Nowhere");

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
    EXPECT_TRUE (controller.takeEvents().isEmpty());
}

TEST_F (ControllerInput, GlobalDumpFillsTheGlobalsAndTurnsOnline)
{
    juce::MemoryOutputStream out;
    out.write ("\xF0\x01\x2B\x0F", 4);
    for (int i = 0; i < 120; ++i)
        out.writeByte ((char) (i % 100 + 1));
    out.writeByte ((char) 0xF7);

    controller.handleSysEx (out.getMemoryBlock());
    EXPECT_EQ (controller.getGlobal (0), 1);
    EXPECT_EQ (controller.getGlobal (99), 100);
    EXPECT_TRUE (controller.globalsReceived());
    EXPECT_EQ (controller.takeEvents(), (juce::Array<juce::uint32> { ChangeEvents::online }));

    controller.requestGlobals();
    EXPECT_FALSE (controller.globalsReceived());
    EXPECT_EQ (controller.takeEvents(), (juce::Array<juce::uint32> { ChangeEvents::offline }));
}

TEST_F (ControllerInput, BankReceptionIsDrivenByTheDumps)
{
    controller.startBankReception (MidiCntrState::allUserBanks, 0);
    EXPECT_EQ (rig.service.takeMessages(), (std::vector<Bytes> { { 0xF0, 0x01, 0x2B, 0x05, 0x00, 0x00, 0xF7 } }));

    const auto before = controller.currentProgramData();
    const auto record = recordWithName ("Received");

    struct Step { int bank, program; std::vector<Bytes> request; std::vector<juce::uint32> events; };
    const Step steps[] = {
        { 0, 0,  { { 0xF0, 0x01, 0x2B, 0x05, 0, 1, 0xF7 } }, { ChangeEvents::transferProgress (0, 0) } },
        { 2, 98, { { 0xF0, 0x01, 0x2B, 0x05, 3, 0, 0xF7 } }, { ChangeEvents::transferProgress (2, 98) } },
        { 3, 98, {}, { ChangeEvents::transferProgress (3, 98), ChangeEvents::bankChanged, ChangeEvents::transferEnd } },
    };

    for (const auto& step : steps)
    {
        controller.handleSysEx (dump (record, 2, step.bank, step.program));
        EXPECT_EQ (rig.service.takeMessages(), step.request) << step.bank << "/" << step.program;
        EXPECT_EQ (controller.takeEvents(), juce::Array<juce::uint32> (step.events.data(), (int) step.events.size()));
        EXPECT_EQ (controller.getBank (step.bank).slotRecord (step.program), record);
    }

    // Received programs go to the banks only.
    EXPECT_EQ (controller.currentProgramData(), before);

    // After the reception a dump is a single program again.
    controller.endBankReception();
    controller.handleSysEx (dump (record, 2, 1, 1));
    EXPECT_EQ (controller.currentProgramData(), record);
}

TEST_F (ControllerInput, OneBankReceptionEndsAfterItsLastProgram)
{
    controller.startBankReception (MidiCntrState::singleBank, 7);
    rig.service.take();
    controller.handleSysEx (dump (initProgram(), 2, 7, 98));
    EXPECT_TRUE (rig.service.takeMessages().empty());
    EXPECT_EQ (controller.takeEvents().getLast(), ChangeEvents::transferEnd);
}

TEST_F (ControllerInput, SysExCutShortIsNeverTakenForADump)
{
    const auto record = recordWithName ("Cut Short");
    auto message = dump (record, 3);
    const auto before = controller.currentProgramData();

    // The F7 never came: the partial notification flushes it to the dispatcher,
    // which finds it too short.
    receive (juce::MidiMessage (message.getData(), (int) message.getSize() - 1));
    controller.handlePartialSysexMessage (nullptr, nullptr, 0, 0.0);
    EXPECT_EQ (controller.currentProgramData(), before);

    // A later complete dump is taken whole, with nothing left over in front of it.
    receive (juce::MidiMessage (message.getData(), (int) message.getSize()));
    EXPECT_EQ (controller.currentProgramData(), record);
}

//==============================================================================
TEST (ChangeEventCodes, ProgramSlotsAboveAByteSurviveTheParameterEvent)
{
    for (const int slot : { 0, 5, 255, 256, 700, 791 })
    {
        const auto code = ChangeEvents::parameterChange (ParameterTable::programNumberIndex, slot);
        EXPECT_EQ (ChangeEvents::classOf (code), ChangeEvents::parameter);
        EXPECT_EQ (ChangeEvents::parameterIndex (code), ParameterTable::programNumberIndex) << slot;
        EXPECT_EQ (ChangeEvents::parameterValue (code), slot);
    }

    // Values that fit in a byte keep the plain code.
    EXPECT_EQ (ChangeEvents::parameterChange (600, 200), 0x10000000u + 600u * 256u + 200u);
}
