// The device controller talking to the simulated instrument over in-process
// ports, with real threads on both sides: start-up, the connection probe,
// edits, program selection, dumps, bank reception and port changes.

#include "DeviceRig.h"
#include "LossyLinkCases.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    /** A record no factory program has, with one byte that tells it apart. */
    ProgramRecord distinct (int seed)
    {
        // Bytes 8 and 9 carry the seed in 7-bit halves. Seed 200, for example, gives 72 and 1.
        // Every seed below 16384 therefore makes a different record.
        auto record = initProgram();
        record[8] = (juce::uint8) (seed & 0x7F);
        record[9] = (juce::uint8) (seed >> 7);
        return record;
    }
}

//==============================================================================
TEST (DeviceLink, FirstStartOpensNothingAndWritesThePortFileOnlyOnceItIsSaved)
{
    // Built with false, the rig gives the controller no remembered ports: no port file, and both
    // ports NONE.
    SimulatedRig rig (false);
    MidiCntrState controller { rig.service, rig.folder.path() };

    // A start alone leaves no port file behind, so the next start is a first start too.
    EXPECT_FALSE (rig.folder.file (PortFile::fileName).exists());
    EXPECT_EQ (controller.getPortSettings(), juce::StringArray ({ "NONE", "NONE", "NONE", "0" }));
    EXPECT_FALSE (controller.getPorts().isOpen (true));
    EXPECT_FALSE (controller.getPorts().isOpen (false));

    // Only this explicit save creates the file, and it holds the same 17 fresh bytes that PortFile
    // writes by itself.
    controller.syncPortFile (1);
    EXPECT_EQ (rig.folder.read (PortFile::fileName), juce::MemoryBlock ("NONE\x0FNONE\x10NONE\x11" "0\x12", 17));
}

TEST (DeviceLink, RememberedPortsOpenAndTheProbeTurnsOnline)
{
    SimulatedRig rig;
    // The simulator's global 0 is set to 9 so that the check below shows the value arrived over
    // the link and was not a default.
    rig.simulator.setGlobalValue (0, 9);
    MidiCntrState controller { rig.service, rig.folder.path() };

    ASSERT_TRUE (controller.getPorts().isOpen (true));
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    EventLog events (controller);
    controller.requestGlobals();
    ASSERT_TRUE (events.waitFor (DeviceEvent::online()));
    // The controller reports offline before anything else, so the online event is a change of
    // state.
    EXPECT_EQ (events.codes.front(), DeviceEvent::offline());
    EXPECT_EQ (controller.getGlobal (0), 9);
    EXPECT_EQ (controller.getGlobal (2), rig.simulator.globalValue (2));
}

TEST (DeviceLink, ASilentInstrumentIsOfflineUntilItAnswersThenOnlineByItself)
{
    SimulatedRig rig;
    rig.simulator.setSilent (true);
    MidiCntrState controller { rig.service, rig.folder.path() };

    EventLog events (controller);
    controller.requestGlobals();
    // 300 ms without an answer must not produce an online event or mark the globals as received.
    EXPECT_FALSE (events.waitFor (DeviceEvent::online(), 300));
    EXPECT_FALSE (controller.globalsReceived());

    // An instrument switched on later: the probe is still asking.
    rig.simulator.setSilent (false);
    // The long timeout leaves room for the probe's slow pace of retries.
    EXPECT_TRUE (events.waitFor (DeviceEvent::online(), 60000));
    EXPECT_TRUE (controller.globalsReceived());
    // Only one offline event is posted, however many times the probe asks.
    EXPECT_EQ (count (events.codes, DeviceEvent::Kind::offline), 1);
}

TEST (DeviceLink, EditsChangeTheInstrumentsEditBuffer)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    controller.sendParameterNrpn (96, 200, 0);    // "Dly 1 Time", NRPN 187
    controller.sendParameterNrpn (96, 201, 0);
    controller.sendParameterNrpn (600, 1, 0);     // layer-B "LPF 4 Pole"
    // The global is sent after the three edits, so once it has arrived the edits sent before it
    // have arrived too.
    controller.setGlobal (2, 16);

    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.globalValue (2) == 16; }));
    // Only the later value, 201, remains in the edit buffer.
    EXPECT_EQ (rig.simulator.editBuffer()[96], 201);
    EXPECT_EQ (rig.simulator.editBuffer()[600], 1);
}

TEST (DeviceLink, ProgramSelectionReachesTheInstrument)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    // Programs are numbered bank * 99 + program, so 5 * 99 + 17 = 512 means bank 5, program 17.
    controller.selectProgram (5 * 99 + 17, true, false);
    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.currentBank() == 5 && rig.simulator.currentProgram() == 17; }));
    EXPECT_EQ (rig.simulator.editBuffer(), controller.currentProgramData());
}

TEST (DeviceLink, DumpsRequestedFromTheInstrumentArrive)
{
    SimulatedRig rig;
    rig.simulator.storeProgram (4, 7, distinct (1));
    // Picking a different program first makes the instrument's edit buffer differ from distinct
    // (1), so the two requests below can be told apart.
    rig.simulator.pickProgram (1, 1);
    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);

    controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    ASSERT_TRUE (waitUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }));

    controller.sendRequest (MidiCntrState::programDumpRequest, 4, 7);
    // A requested program dump is stored in its slot and also becomes the current program, bank 4
    // and program 7.
    ASSERT_TRUE (waitUntil ([&] { return controller.currentProgramData() == distinct (1); }));
    EXPECT_EQ (controller.getBank (4).slotRecord (7), distinct (1));
    EXPECT_EQ (controller.getCurrentBank(), 4);
    EXPECT_EQ (controller.getCurrentProgram(), 7);
}

TEST (DeviceLink, AllUserBanksArriveByteForByte)
{
    SimulatedRig rig;

    // Every one of the 396 slots gets its own seed, from 0 to 395, so a program stored in the
    // wrong slot cannot pass.
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 99; ++p)
            rig.simulator.storeProgram (b, p, distinct (b * 99 + p));

    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);
    // Receiving banks must not change the program being edited, as the last check shows.
    const auto before = controller.currentProgramData();

    controller.startBankReception (MidiCntrState::allUserBanks, 0);
    ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), 30000));
    controller.endBankReception();

    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < 99; ++p)
            ASSERT_EQ (controller.getBank (b).slotRecord (p), distinct (b * 99 + p)) << b << "/" << p;

    EXPECT_EQ (count (events.codes, DeviceEvent::Kind::transferStep), 4 * 99);
    EXPECT_EQ (controller.currentProgramData(), before);
}

TEST (DeviceLink, AnUnansweredProgramIsAskedAgainThenReportedMissingAndTheReceptionResumes)
{
    SimulatedRig rig;
    // The instrument is silent from the start, so the very first request of the bank, for program
    // 0, goes unanswered.
    rig.simulator.setSilent (true);

    for (int p = 0; p < 99; ++p)
        rig.simulator.storeProgram (2, p, distinct (2 * 99 + p));

    MidiCntrState controller { rig.service, rig.folder.path() };
    EventLog events (controller);

    controller.startBankReception (MidiCntrState::singleBank, 2);
    ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), 60000));
    EXPECT_FALSE (controller.isReceivingBanks());

    // The request for bank 2, program 0, in the same framing as the SysExMessages test.
    const Bytes request { 0xF0, 0x01, 0x2B, 0x05, 2, 0, 0xF7 };
    const auto received = rig.received();
    // The request went out once, and then once more for each retry, before it was given up.
    EXPECT_EQ (std::count (received.begin(), received.end(), request), 1 + MidiCntrState::answerRetries);
    ASSERT_GE (events.codes.size(), 2u);
    EXPECT_EQ (events.codes[events.codes.size() - 2], DeviceEvent::transferMissing (2, 0));
    EXPECT_EQ (events.codes.back(), DeviceEvent::transferEnd());

    // The editor closes its progress display; asked to go on, the reception starts
    // again at the missing program.
    controller.endBankReception();
    events.codes.clear();
    rig.simulator.setSilent (false);
    // Passing false asks again for the missing program rather than skipping it, so the reception
    // restarts at program 0 of bank 2.
    ASSERT_TRUE (controller.resumeBankReception (false));
    ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), 60000));
    // A transfer step for every one of the 99 programs shows that the whole bank was received from
    // program 0 onward.
    EXPECT_EQ (count (events.codes, DeviceEvent::Kind::transferStep), 99);
    EXPECT_EQ (count (events.codes, DeviceEvent::Kind::transferMissing), 0);

    for (int p = 0; p < 99; ++p)
        ASSERT_EQ (controller.getBank (2).slotRecord (p), distinct (2 * 99 + p)) << p;

    // Once the bank has finished, there is no place left to resume from.
    EXPECT_FALSE (controller.resumeBankReception (false));
}

TEST (DeviceLink, EveryDataEntryFollowsTheSelectionOfItsOwnParameter)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };
    const auto& table = controller.getTable();

    // Host automation goes out with a delay on the audio thread, editor edits at once on the
    // message thread; they alternate on two parameters.
    enum Thread { audio, message };
    struct Send { Thread thread; int delayMs, parameter, value; };
    // Audio sends carry a delay of 0 to 30 ms and message sends have none, so later editor edits
    // are due before earlier host edits, and the sender must still keep each selection together
    // with its own data.
    std::vector<Send> sends = {
        { audio, 30, 96, 200 }, { message, 0, 1, 60 },  { message, 0, 96, 201 }, { audio, 30, 1, 61 },
        { audio, 5, 1, 62 },    { message, 0, 1, 63 },  { audio, 30, 96, 202 },  { message, 0, 96, 330 },
        { message, 0, 1, 64 },  { audio, 0, 96, 331 },  { audio, 30, 1, 65 },    { message, 0, 96, 332 },
    };

    // Then a whole program in one block of host automation, more messages than the port's
    // queue used to hold, and an edit right behind it.
    for (int index = 0; index < ParameterTable::numProgramParameters; ++index)
        sends.push_back ({ audio, 5, index, (index * 7) % 100 + 1 });

    sends.push_back ({ message, 0, 1, 66 });

    // The expected data entries are pairs of the parameter's NRPN number, cut to 14 bits, and its
    // value, in the order they were sent.
    std::vector<std::pair<int, int>> expected;

    for (size_t i = 0; i < sends.size(); ++i)
    {
        const auto& s = sends[i];
        auto send = [&] { controller.sendParameterNrpn (s.parameter, s.value, s.delayMs); };

        // An audio send runs on a thread of its own that is joined at once, so the sends stay one
        // after another even though they come from different threads.
        if (s.thread == audio)
            std::thread (send).join();
        else
            send();

        // Running status: the same value of the same parameter again sends nothing.
        if (i == 0 || sends[i - 1].parameter != s.parameter || sends[i - 1].value != s.value)
            expected.emplace_back (table.nrpnOf (s.parameter) & 0x3FFF, s.value);
    }

    // A global goes out behind everything above; once it has arrived, so has the rest.
    controller.setGlobal (2, 16);
    ASSERT_TRUE (waitUntil ([&] { return rig.simulator.globalValue (2) == 16; }, 10000));

    // dataEntries pairs each data entry in the received bytes with the NRPN selection that
    // preceded it on the wire.
    auto entries = DeviceRig::dataEntries (rig.received());
    ASSERT_FALSE (entries.empty());
    entries.pop_back();   // the global's
    EXPECT_EQ (entries.size(), expected.size());
    // The entries match in order and count, so no entry was sent under another parameter's
    // selection and no repeated value was dropped out of place.
    EXPECT_TRUE (entries == expected);

    EXPECT_EQ (rig.simulator.editBuffer()[1], 66);
    // The program block sets parameter 96 last to (96 * 7) % 100 + 1 = 73.
    EXPECT_EQ (rig.simulator.editBuffer()[96], (96 * 7) % 100 + 1);
}

TEST (DeviceLink, WhatIsPlayedOnTheInstrumentReachesTheController)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };

    rig.simulator.turnKnob (1, 60);
    rig.simulator.playNote (60, 100);
    rig.simulator.pickProgram (2, 5);

    // The bank 2, program 5 pick is played last, so once it shows up the knob and the note have
    // been handled as well.
    ASSERT_TRUE (waitUntil ([&] { return controller.getCurrentBank() == 2 && controller.getCurrentProgram() == 5; }));

    // The knob and the selection wait for the processor, in the order they were played.
    EXPECT_EQ (takeHostEvents (controller),
               (Events { DeviceEvent::parameterChange (1, 60),
                         DeviceEvent::parameterChange (ParameterTable::programNumberIndex, 2 * 99 + 5) }));

    juce::MidiBuffer hostMidi;
    // routeBlock fills the empty host buffer, here one 512-sample block at 48 kHz, with what came
    // in from the instrument.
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
    // A name that is not found gives 0, which is also the position that the select calls treat as
    // NONE.
    EXPECT_EQ (controller.findPortByName (true, "Pr"), 0);

    controller.selectInputPort (input);
    controller.selectOutputPort (output);
    EXPECT_TRUE (controller.getPorts().isOpen (true));
    EXPECT_TRUE (controller.getPorts().isOpen (false));

    // "NONE" closes both: the device chosen before hears nothing more.
    rig.simulator.clearReceivedMessages();
    controller.selectInputPort (0);
    controller.selectOutputPort (0);
    EXPECT_FALSE (controller.getPorts().isOpen (true));
    EXPECT_FALSE (controller.getPorts().isOpen (false));
    // With no output open, sendController reports failure instead of queueing the message.
    EXPECT_FALSE (controller.sendController (7, 99));

    controller.syncPortFile (1);
    PortFile stored;
    stored.parse (rig.folder.read (PortFile::fileName));
    EXPECT_EQ (stored.settings[0], "NONE");
    EXPECT_EQ (stored.settings[1], "NONE");

    // Chosen again, the output carries the marker, and the edit sent meanwhile never arrived.
    controller.selectOutputPort (output);
    controller.sendController (8, 42);
    ASSERT_TRUE (rig.simulator.waitForMessages (1, 5000));
    // Only the message sent after reopening arrives: the one sent at 7 while closed was not kept
    // for later.
    EXPECT_EQ (rig.received(), (std::vector<std::vector<juce::uint8>> { { 0xB0, 8, 42 } }));
}

TEST (DeviceLink, PortsCanBeReplacedWhileOtherThreadsSend)
{
    SimulatedRig rig;
    MidiCntrState controller { rig.service, rig.folder.path() };
    const int output = controller.findPortByName (false, InstrumentSimulator::deviceName);

    std::atomic<bool> running { true };
    auto sender = [&] (int controllerNumber)
    {
        // Each thread keeps sending a controller and an NRPN with a delay of 0 or 1 ms until
        // running is cleared, so port changes happen in the middle of sends.
        return std::thread ([&, controllerNumber]
        {
            for (int i = 0; running; ++i)
            {
                controller.sendController (controllerNumber, i & 0x7F);
                controller.sendParameterNrpn (96, i & 0xFF, i & 1);
            }
        });
    };

    auto audioThread = sender (20);
    auto midiThread = sender (21);

    // Fifty rounds reselect the output and switch the input between NONE and the device while both
    // senders run.
    for (int i = 0; i < 50; ++i)
    {
        controller.selectOutputPort (output);
        controller.selectInputPort (i % 2 == 0 ? 0 : controller.findPortByName (true, InstrumentSimulator::deviceName));
    }

    running = false;
    audioThread.join();
    midiThread.join();

    // After the churn the last output choice is still open.
    EXPECT_TRUE (controller.getPorts().isOpen (false));
}

//==============================================================================
/** The table of lossy-link cases on the in-process ports: the simulator drops, repeats
    or holds back some of what it sends. */
class DeviceLinkUnderLoss : public ::testing::TestWithParam<LossyLinkCases::Case> {};

TEST_P (DeviceLinkUnderLoss, EverythingAskedForArrivesOnce)
{
    const auto& c = GetParam();
    SimulatedRig rig;

    // User slots are numbered like programs, slot / 99 for the bank and slot % 99 for the program,
    // and each gets a distinct record.
    for (int slot = 0; slot < LossyLinkCases::numUserSlots; ++slot)
        rig.simulator.storeProgram (slot / 99, slot % 99, LossyLinkCases::distinct (slot));

    // The lossy link is set before the controller is built, so its start-up traffic meets the
    // faults too.
    rig.simulator.setLossyLink (c.link());
    MidiCntrState controller { rig.service, rig.folder.path() };
    LossyLinkCases::run (controller, c);

    // The case did meet the faults it is about.
    EXPECT_GT (rig.simulator.lossyFaults(), 0);
}

// The empty prefix leaves each test named only by nameOf for its case.
INSTANTIATE_TEST_SUITE_P (, DeviceLinkUnderLoss, ::testing::ValuesIn (LossyLinkCases::table()),
                          [] (const auto& test) { return LossyLinkCases::nameOf (test.param); });
