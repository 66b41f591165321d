// The device controller talking to the simulated instrument over in-process
// ports, with real threads on both sides: start-up, the connection probe,
// edits, program selection, dumps, bank reception and port changes.

#include "DeviceRig.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    /** A record no factory program has, with one byte that tells it apart. */
    ProgramRecord distinct (int seed)
    {
        auto record = initProgram();
        record[8] = (juce::uint8) (seed & 0x7F);
        record[9] = (juce::uint8) (seed >> 7);
        return record;
    }
}

//==============================================================================
TEST (DeviceLink, FirstStartWritesAFreshPortFileAndOpensNothing)
{
    SimulatedRig rig (false);
    MidiCntrState controller { rig.service, rig.folder.path() };

    EXPECT_EQ (rig.folder.read (PortFile::fileName), juce::MemoryBlock ("NONE\x0FNONE\x10NONE\x11" "0\x12", 17));
    EXPECT_FALSE (controller.getPorts().isOpen (true));
    EXPECT_FALSE (controller.getPorts().isOpen (false));
}

TEST (DeviceLink, RememberedPortsOpenAndTheProbeTurnsOnline)
{
    SimulatedRig rig;
    rig.simulator.setGlobalValue (0, 9);
    MidiCntrState controller { rig.service, rig.folder.path() };

    ASSERT_TRUE (controller.getPorts().isOpen (true));
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    EventLog events (controller);
    controller.requestGlobals();
    ASSERT_TRUE (events.waitFor (ChangeEvents::online));
    EXPECT_EQ (events.codes.front(), ChangeEvents::offline);
    EXPECT_EQ (controller.getGlobal (0), 9);
    EXPECT_EQ (controller.getGlobal (2), rig.simulator.globalValue (2));
}

TEST (DeviceLink, ASilentInstrumentLeavesTheStatusOffline)
{
    SimulatedRig rig;
    rig.simulator.setSilent (true);
    MidiCntrState controller { rig.service, rig.folder.path() };

    EventLog events (controller);
    controller.requestGlobals();
    EXPECT_FALSE (events.waitFor (ChangeEvents::online, 300));
    EXPECT_FALSE (controller.globalsReceived());
}

TEST (DeviceLink, EditsChangeTheInstrumentsEditBuffer)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    controller.sendParameterNrpn (96, 200, 0, 48000.0);    // "Dly 1 Time", NRPN 187
    controller.sendParameterNrpn (96, 201, 0, 48000.0);
    controller.sendParameterNrpn (600, 1, 0, 48000.0);     // layer-B "LPF 4 Pole"
    controller.setGlobal (2, 16);

    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.globalValue (2) == 16; }));
    EXPECT_EQ (rig.simulator.editBuffer()[96], 201);
    EXPECT_EQ (rig.simulator.editBuffer()[600], 1);
}

TEST (DeviceLink, ProgramSelectionReachesTheInstrument)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    controller.selectProgram (5 * 99 + 17, true, false);
    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.currentBank() == 5 && rig.simulator.currentProgram() == 17; }));
    EXPECT_EQ (rig.simulator.editBuffer(), controller.currentProgramData());
}

TEST (DeviceLink, DumpsRequestedFromTheInstrumentArrive)
{
    SimulatedRig rig;
    rig.simulator.storeProgram (4, 7, distinct (1));
    rig.simulator.pickProgram (1, 1);
    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);

    controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    ASSERT_TRUE (waitUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }));

    controller.sendRequest (MidiCntrState::programDumpRequest, 4, 7);
    ASSERT_TRUE (waitUntil ([&] { return controller.currentProgramData() == distinct (1); }));
    EXPECT_EQ (controller.getBank (4).slotRecord (7), distinct (1));
    EXPECT_EQ (controller.getCurrentBank(), 4);
    EXPECT_EQ (controller.getCurrentProgram(), 7);
}

TEST (DeviceLink, AllUserBanksArriveByteForByte)
{
    SimulatedRig rig;

    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 99; ++p)
            rig.simulator.storeProgram (b, p, distinct (b * 99 + p));

    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);
    const auto before = controller.currentProgramData();

    controller.startBankReception (MidiCntrState::allUserBanks, 0);
    ASSERT_TRUE (events.waitFor (ChangeEvents::transferEnd, 30000));
    controller.endBankReception();

    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 99; ++p)
            ASSERT_EQ (controller.getBank (b).slotRecord (p), distinct (b * 99 + p)) << b << "/" << p;

    const auto progress = std::count_if (events.codes.begin(), events.codes.end(),
                                         [] (auto c) { return ChangeEvents::classOf (c) == ChangeEvents::transferStep; });
    EXPECT_EQ (progress, 4 * 99);
    EXPECT_EQ (controller.currentProgramData(), before);
}

TEST (DeviceLink, AnUnansweredReceptionWaitsUntilCancelled)
{
    SimulatedRig rig;
    rig.simulator.setSilent (true);
    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);

    controller.startBankReception (MidiCntrState::singleBank, 2);
    EXPECT_FALSE (events.waitFor (ChangeEvents::transferEnd, 200));
    EXPECT_TRUE (controller.isReceivingBanks());

    controller.endBankReception();
    EXPECT_FALSE (controller.isReceivingBanks());
}

TEST (DeviceLink, WhatIsPlayedOnTheInstrumentReachesTheController)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    rig.simulator.turnKnob (1, 60);
    rig.simulator.playNote (60, 100);
    rig.simulator.pickProgram (2, 5);

    ASSERT_TRUE (waitUntil ([&] { return controller.getCurrentBank() == 2 && controller.getCurrentProgram() == 5; }));

    juce::Array<juce::uint32> changes;
    ASSERT_TRUE (waitUntil ([&] { changes.addArray (controller.takeReceivedChanges()); return ! changes.isEmpty(); }));
    EXPECT_EQ (changes[0], (1u << 16) + 60);

    // The selection came in on the MIDI thread: the host is told on the message thread.
    EXPECT_EQ (controller.takeDeferredNotifications(),
               (juce::Array<juce::uint32> { ((juce::uint32) ParameterTable::programNumberIndex << 16) + 2 * 99 + 5 }));

    juce::MidiBuffer hostMidi;
    controller.routeBlock (hostMidi, 512, 48000);
    bool noteArrived = false;
    for (const auto meta : hostMidi)
        noteArrived |= meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 60;
    EXPECT_TRUE (noteArrived);
}

TEST (DeviceLink, ChoosingPortsByPositionAndNone)
{
    SimulatedRig rig (false);
    MidiCntrState controller { rig.service, rig.folder.path() };

    const int input = controller.findPortByName (true, InstrumentSimulator::deviceName);
    const int output = controller.findPortByName (false, InstrumentSimulator::deviceName);
    ASSERT_GT (input, 0);
    ASSERT_GT (output, 0);
    EXPECT_EQ (controller.findPortByName (true, "Pr"), 0);

    controller.selectInputPort (input);
    controller.selectOutputPort (output);
    EXPECT_TRUE (controller.getPorts().isOpen (true));
    EXPECT_TRUE (controller.getPorts().isOpen (false));

    // "NONE" closes the input, but only remembers "NONE" for the output: sending goes on.
    controller.selectInputPort (0);
    controller.selectOutputPort (0);
    EXPECT_FALSE (controller.getPorts().isOpen (true));
    EXPECT_TRUE (controller.getPorts().isOpen (false));

    controller.syncPortFile (1);
    PortFile stored;
    stored.parse (rig.folder.read (PortFile::fileName));
    EXPECT_EQ (stored.settings[0], "NONE");
    EXPECT_EQ (stored.settings[1], "NONE");

    rig.simulator.clearReceivedMessages();
    controller.sendController (7, 99);
    EXPECT_TRUE (rig.simulator.waitForMessages (1, 5000));
}

TEST (DeviceLink, PortsCanBeReplacedWhileOtherThreadsSend)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };
    const int output = controller.findPortByName (false, InstrumentSimulator::deviceName);

    std::atomic<bool> running { true };
    auto sender = [&] (int controllerNumber)
    {
        return std::thread ([&, controllerNumber]
        {
            for (int i = 0; running; ++i)
            {
                controller.sendController (controllerNumber, i & 0x7F);
                controller.sendParameterNrpn (96, i & 0xFF, i & 1, 48000.0);
            }
        });
    };

    auto audioThread = sender (20);
    auto midiThread = sender (21);

    for (int i = 0; i < 50; ++i)
    {
        controller.selectOutputPort (output);
        controller.selectInputPort (i % 2 == 0 ? 0 : controller.findPortByName (true, InstrumentSimulator::deviceName));
    }

    running = false;
    audioThread.join();
    midiThread.join();

    EXPECT_TRUE (controller.getPorts().isOpen (false));
}
