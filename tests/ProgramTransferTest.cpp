// Sending programs into the instrument's memory and checking what it holds:
// the transmitter, the check and the words of its outcome.

#include "DeviceRig.h"
#include "editor/TransferCont.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Starts from the init program and marks two bytes with the mark: the name byte gets 'A' +
    // mark % 26 and byte 0 gets mark % 128. Mark 5 gives 'F' and 5, so markedProgram (6) and
    // markedProgram (9) differ in both bytes.
    ProgramRecord markedProgram (int mark)
    {
        auto record = initProgram();
        record[(size_t) ProgramFormat::nameOffset] = (juce::uint8) ('A' + mark % 26);
        record[0] = (juce::uint8) (mark % 128);
        return record;
    }

    struct Transfer : public ::testing::Test
    {
        // Empties the simulator's record of received messages and takes any events the controller
        // has pending, so that each test sees only what it causes itself.
        Transfer() { rig.simulator.clearReceivedMessages(); takeEvents (controller); }

        /** Everything the instrument received before a marker request that is sent now. */
        std::vector<Bytes> receivedUpToMarker()
        {
            // The edit-buffer request serves as a marker: the instrument receives messages in
            // order, so everything before it was sent before this call.
            controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
            const Bytes marker { 0xF0, 0x01, 0x2B, 0x06, 0xF7 };
            EXPECT_TRUE (waitUntil ([&] { auto all = rig.received(); return ! all.empty() && all.back() == marker; }));
            auto all = rig.received();
            // Drops the marker itself, leaving only the messages of the test.
            all.pop_back();
            return all;
        }

        // Declared before the controller because members are built in declaration order and the
        // controller is built from rig.service and rig.folder.
        SimulatedRig rig;
        MidiCntrState controller { rig.service, rig.folder.path() };
    };
}

TEST_F (Transfer, ACheckTakesOnlyTheAnswerItAwaitsAndNeverMakesItTheProgram)
{
    // Kept to show that the check never replaces the current program.
    const auto current = controller.currentProgramData();
    // The instrument holds mark 9 in slot 6 while the check sends mark 6, so only that slot can
    // differ; slot 5 holds what is sent.
    rig.simulator.storeProgram (2, 5, markedProgram (5));
    rig.simulator.storeProgram (2, 6, markedProgram (9));
    EventLog log (controller);

    controller.getCheck().start ({ { 2, 5, markedProgram (5) }, { 2, 6, markedProgram (6) } });
    ASSERT_TRUE (log.waitFor (DeviceEvent::transferEnd()));

    const auto result = controller.getCheck().result();
    EXPECT_EQ (result.checked, 2);
    // Slots are numbered bank * 99 + program, so bank 2 program 6 is 204.
    EXPECT_EQ (result.differing, juce::Array<int> ({ 2 * 99 + 6 }));
    EXPECT_TRUE (result.unanswered.isEmpty());
    EXPECT_TRUE (contains (log.codes, DeviceEvent::transferProgress (2, 5)));
    EXPECT_EQ (controller.currentProgramData(), current);
    EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 0);
    EXPECT_NE (controller.getBank (2).slotRecord (6), markedProgram (9)) << "an answer to a check is not stored";

    // A dump the check does not wait for takes its usual way: it is the instrument's program.
    rig.simulator.setSilent (true);
    // With the simulator silent, the check's request leaves but no answer comes, so the check
    // keeps waiting for bank 3 program 1.
    rig.simulator.clearReceivedMessages();
    controller.getCheck().start ({ { 3, 1, markedProgram (1) } });
    ASSERT_TRUE (waitUntil ([&] { return rig.received() == std::vector<Bytes> { { 0xF0, 0x01, 0x2B, 0x05, 3, 1, 0xF7 } }; }));
    rig.simulator.setSilent (false);
    rig.simulator.storeProgram (1, 7, markedProgram (7));
    // This dump is not the one the check waits for, so it becomes the current program while the
    // check goes on.
    controller.sendRequest (MidiCntrState::programDumpRequest, 1, 7);
    EXPECT_TRUE (waitUntil ([&] { return controller.currentProgramData() == markedProgram (7); }));
    EXPECT_TRUE (controller.getCheck().isChecking());

    // Gives up on the awaited slot: the check ends and records 3 * 99 + 1 = 298 as unanswered.
    controller.getCheck().skipSilentSlot();
    EXPECT_FALSE (controller.getCheck().isChecking());
    EXPECT_EQ (controller.getCheck().result().unanswered, juce::Array<int> ({ 3 * 99 + 1 }));
}

TEST_F (Transfer, TransmissionSendsEveryDumpInOrderAndACancelStopsIt)
{
    auto& transmitter = controller.getTransmitter();
    // A 1 ms interval keeps the 396 dumps within the 30 s wait below.
    transmitter.setDumpIntervalMs (1.0);
    EventLog log (controller);

    const auto dumps = controller.transmissionDumps (MidiCntrState::transmitUserBanks, 0);
    // Four user banks of 99 programs each.
    ASSERT_EQ (dumps.size(), (size_t) 4 * 99);
    ASSERT_TRUE (transmitter.start (dumps));
    EXPECT_FALSE (transmitter.start (dumps)) << "one transmission at a time";
    ASSERT_TRUE (log.waitFor (DeviceEvent::transferEnd(), 30000));

    const auto sent = receivedUpToMarker();
    ASSERT_EQ (sent.size(), dumps.size());
    for (size_t i = 0; i < sent.size(); ++i)
    {
        // Bytes 4 and 5 of each dump message carry the bank and the program, so this checks that
        // the order of sending is the order of the list.
        ASSERT_EQ (sent[i][4], dumps[i].bank);
        ASSERT_EQ (sent[i][5], dumps[i].program);
    }
    // Checks the first, a middle and the last slot of each bank.
    for (int b = 0; b < 4; ++b)
        for (int p : { 0, 61, 98 })
            EXPECT_EQ (rig.simulator.program (b, p), controller.getBank (b).slotRecord (p));
    EXPECT_EQ (count (log.codes, DeviceEvent::Kind::transferStep), 4 * 99);

    // Cancelled after the first dump: nothing more leaves and no end is posted.
    rig.simulator.clearReceivedMessages();
    // Brings the log up to date and then empties it, so the waits below see only the second
    // transmission.
    log.update();
    log.codes.clear();
    // A 60 s interval keeps the second dump from leaving before the cancel.
    transmitter.setDumpIntervalMs (60000.0);
    ASSERT_TRUE (transmitter.start (controller.transmissionDumps (MidiCntrState::transmitBank, 3)));
    ASSERT_TRUE (log.waitFor (DeviceEvent::transferProgress (3, 0)));
    transmitter.cancel();
    EXPECT_FALSE (transmitter.isSending());
    EXPECT_EQ (receivedUpToMarker().size(), (size_t) 1);
    EXPECT_FALSE (log.contains (DeviceEvent::transferEnd()));
}

TEST (TransferWords, ACheckSaysPlainlyWhichSlotsDiffer)
{
    // The cases show how a slot is named: 214 = 2 * 99 + 16 is "U3 P 17". At most eight slots are
    // named and the rest are counted, so ten slots give eight names "and 2 more". A single checked
    // program is reported without a count.
    struct Case { int checked; juce::Array<int> differing, unanswered; const char* text; };
    const Case cases[] = {
        { 1, {}, {}, "Checked: the instrument holds exactly what was sent." },
        { 99, {}, {}, "Checked 99 programs: the instrument holds exactly what was sent." },
        { 1, { 214 }, {}, "U3 P 17 differs from what was sent." },
        { 98, { 0, 100 }, { 791 }, "U1 P 1, U2 P 2 differ from what was sent.\nNo answer for F4 P 99." },
        { 99, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, {}, "U1 P 2, U1 P 3, U1 P 4, U1 P 5, U1 P 6, U1 P 7, U1 P 8, U1 P 9 and 2 more differ from what was sent." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TransferCont::describeCheck (c.checked, c.differing, c.unanswered), juce::String (c.text));
}
