/*
 * Exercises InstrumentSimulator through a VirtualMidiService: the fixture opens the simulator's
 * ports as the plug-in would, records what comes back in fromInstrument, and sends requests, NRPN
 * edits, bank and program changes and dumps through send() or ask(). The tests then read the
 * simulator's banks, edit buffer and globals directly to compare. Further tests cover what a
 * person at the panel sends, the fault settings (silence, truncated dumps, a lossy link, wire
 * pacing), several threads sharing the ports, ports outliving the simulator, and the simulator a
 * PluginMidiServices instance offers.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "MidiRecorder.h"
#include "device/simulator/InstrumentSimulator.h"
#include "device/PluginMidiServices.h"
#include "device/midi/VirtualMidiService.h"
#include "model/FactoryBanks.h"

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Builds an expected dump: the given header, the packed record with its last cut packed bytes
    // removed, and 0xF7. With a 6-byte program header and no cut that is 1178 bytes, with the
    // 4-byte edit buffer header 1176, so the packed record takes 1171 bytes.
    Bytes framed (Bytes header, const ProgramRecord& record, size_t cut = 0)
    {
        const auto packed = packProgram (record);
        header.insert (header.end(), packed.begin(), packed.end() - (std::ptrdiff_t) cut);
        header.push_back (0xf7);
        return header;
    }

    // Reads one record from an embedded factory bank; a bank number that factoryBank rejects gives
    // a value-initialised record.
    ProgramRecord factoryRecord (int bank, int program)
    {
        const auto* data = FactoryBanks::factoryBank (bank);
        return data != nullptr ? recordFromBytes (data + program * ProgramFormat::recordSize, ProgramFormat::recordSize)
                               : ProgramRecord {};
    }

    // A record unlike the factory programs: byte i holds (i * 37 + 11) mod 256, e.g. byte 0 is 11,
    // byte 1 is 48 and byte 7 is 14.
    ProgramRecord patternRecord()
    {
        ProgramRecord r {};

        for (size_t i = 0; i < r.size(); ++i)
            r[i] = (juce::uint8) (i * 37 + 11);

        r[1022] = r[1023] = 0;   // a dump never carries them
        return r;
    }

    // Four controller messages on the given channel, counted from 1: CC 99 and 98 carry the NRPN
    // number's high and low 7 bits, CC 6 and 38 the value's. NRPN 602 goes out as 4 and 90, since
    // 4 * 128 + 90 = 602.
    Bytes nrpn (int channel, int number, int value)
    {
        const auto s = (juce::uint8) (0xb0 + channel - 1);
        return { s, 99, (juce::uint8) (number >> 7), s, 98, (juce::uint8) (number & 0x7f),
                 s, 6, (juce::uint8) (value >> 7), s, 38, (juce::uint8) (value & 0x7f) };
    }
}

//==============================================================================
/** The plug-in's side of the cable: one input and one output port on the simulator. */
class InstrumentSimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ports are opened on the simulator's own identifiers, with incoming messages going to
        // fromInstrument; a failed assert here ends the test before its body.
        input = service.openInput (simulator.getInputIdentifier(), &fromInstrument);
        output = service.openOutput (simulator.getOutputIdentifier());
        ASSERT_NE (input, nullptr);
        ASSERT_NE (output, nullptr);
        input->start();
        output->startBackgroundThread();
    }

    /** Sends bytes as the plug-in does: queued through the port's thread. */
    void send (const Bytes& bytes)
    {
        juce::MidiBuffer buffer;
        int position = 0;

        // Splits the bytes into messages: a SysEx runs to the end of the vector, so it must come
        // last, while other messages take their length from the status byte. Each event gets the
        // next buffer position, which keeps the order.
        for (size_t at = 0; at < bytes.size();)
        {
            const auto size = bytes[at] == 0xf0 ? bytes.size() - at : (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (bytes[at]);
            buffer.addEvent (bytes.data() + at, (int) size, position++);
            at += size;
        }

        output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounterHiRes(), 1000.0);
    }

    /** Sends the bytes and waits until the simulator has handled all of them. */
    void sendAndWait (const Bytes& bytes)
    {
        // Counts the simulator's received messages before sending, then waits for that count plus
        // the messages in the bytes, e.g. 4 more for one nrpn() call.
        const auto before = simulator.receivedMessages().size();
        send (bytes);
        ASSERT_TRUE (simulator.waitForMessages (before + messagesIn (bytes), 5000));
    }

    static int messagesIn (const Bytes& bytes)
    {
        int n = 0;

        // Splits the same way as send(): { 0xb0, 99, 0, 0xb0, 98, 90, 0xb0, 6, 0 } counts as 3
        // messages.
        for (size_t at = 0; at < bytes.size(); ++n)
            at += bytes[at] == 0xf0 ? bytes.size() - at : (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (bytes[at]);

        return n;
    }

    /** Sends a request and returns the one message that answers it. */
    Bytes ask (const Bytes& request)
    {
        // Clearing first makes the answer the first message recorded after the request; an empty
        // vector comes back if nothing arrived.
        fromInstrument.clear();
        send (request);
        EXPECT_TRUE (fromInstrument.waitForMessages (1)) << "no answer";
        const auto answers = fromInstrument.messages();
        return answers.empty() ? Bytes() : answers.front();
    }

    VirtualMidiService service;
    InstrumentSimulator simulator { service };
    MidiRecorder fromInstrument;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
};

//==============================================================================
TEST_F (InstrumentSimulatorTest, AnswersEachRequestWithTheInstrumentsBytes)
{
    const Bytes globalsRequest { 0xf0, 0x01, 0x2b, 0x0e, 0xf7 };
    // The expected global dump: 4 header bytes, 26 listed values, zeros up to 100 values, then
    // 0xF7, 105 bytes in all.
    Bytes globals { 0xf0, 0x01, 0x2b, 0x0f, 12, 50, 1, 1, 0, 0, 0, 1, 1, 1, 3, 1, 0, 1, 0, 0, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0 };
    globals.resize (4 + 100, 0);
    globals.push_back (0xf7);

    // Storing the pattern at bank index 2, program 16 lets the first case tell a real lookup from
    // factory data.
    simulator.storeProgram (2, 16, patternRecord());

    struct Case { const char* name; Bytes request, answer; };

    // Requests carry the bank and program as raw bytes (0x02, 0x10 is bank index 2, program 16)
    // and the answers echo them after their own command byte. An edit buffer request with the
    // keyboard model byte is still answered, and the answer carries the module's model byte.
    const std::vector<Case> cases
    {
        { "program of user bank 3", { 0xf0, 0x01, 0x2b, 0x05, 0x02, 0x10, 0xf7 },
          framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x02, 0x10 }, patternRecord()) },
        { "last program of factory bank 4", { 0xf0, 0x01, 0x2b, 0x05, 0x07, 98, 0xf7 },
          framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x07, 98 }, simulator.program (7, 98)) },
        { "edit buffer", { 0xf0, 0x01, 0x2b, 0x06, 0xf7 },
          framed ({ 0xf0, 0x01, 0x2b, 0x03 }, simulator.editBuffer()) },
        { "edit buffer, keyboard model", { 0xf0, 0x01, 0x2a, 0x06, 0xf7 },
          framed ({ 0xf0, 0x01, 0x2b, 0x03 }, simulator.editBuffer()) },
        { "globals", globalsRequest, globals },
        { "identity", { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 },
          { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x01, 0x2b, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0xf7 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ask (c.request), c.answer) << c.name;

    // 1178 = 6 header bytes + 1171 packed bytes + 0xF7; the edit buffer dump has a 4-byte header,
    // so 1176.
    EXPECT_EQ (cases[0].answer.size(), 1178u);
    EXPECT_EQ (cases[2].answer.size(), 1176u);
}

TEST_F (InstrumentSimulatorTest, EveryBankStartsWithTheFactoryPrograms)
{
    ASSERT_TRUE (FactoryBanks::factoryResourceValid());

    // The user banks start as copies of the factory banks, as on a new instrument.
    for (int bank = 0; bank < InstrumentSimulator::numBanks; ++bank)
        for (int program : { 0, 50, 98 })
            EXPECT_EQ (simulator.program (bank, program), factoryRecord (bank % 4, program)) << bank << "/" << program;

    // The edit buffer starts as the first program of the first factory bank.
    EXPECT_EQ (simulator.editBuffer(), factoryRecord (0, 0));
}

TEST_F (InstrumentSimulatorTest, IgnoresRequestsItCannotAnswer)
{
    const std::vector<Bytes> unanswered
    {
        { 0xf0, 0x01, 0x2b, 0x05, 0x08, 0x00, 0xf7 },   // no bank 9
        { 0xf0, 0x01, 0x2b, 0x05, 0x00, 99, 0xf7 },     // no program 100
        { 0xf0, 0x01, 0x2b, 0x05, 0xf7 },               // no location
        { 0xf0, 0x02, 0x2b, 0x0e, 0xf7 },               // another maker
        { 0xf0, 0x01, 0x2c, 0x0e, 0xf7 },               // another model
        { 0xf0, 0x01, 0x2b, 0x0d, 0xf7 },               // no such command
        { 0xf0, 0x7e, 0x05, 0x06, 0x01, 0xf7 },         // identity asked of channel 6
    };

    fromInstrument.clear();

    for (const auto& request : unanswered)
        send (request);

    // Answers come in order: only the global dump may arrive.
    send ({ 0xf0, 0x01, 0x2b, 0x0e, 0xf7 });
    ASSERT_TRUE (fromInstrument.waitForMessages (1));
    EXPECT_EQ (fromInstrument.messages().size(), 1u);
    // Byte 3 of 0x0f marks a global dump, as in the first test's expected answer.
    EXPECT_EQ (fromInstrument.messages().front()[3], 0x0f);
}

//==============================================================================
TEST_F (InstrumentSimulatorTest, AppliesNrpnEditsToTheEditBufferAndGlobals)
{
    // LPF Freq (parameter 85) is NRPN 90; its layer-B twin 597 is NRPN 602.
    sendAndWait (nrpn (1, 90, 150));
    // 150 goes out as high half 1 and low half 22, since 1 * 128 + 22 = 150.
    EXPECT_EQ (simulator.editBuffer()[85], 150);

    sendAndWait ({ 0xb0, 38, 0x17 });   // running status: only the low half
    // 0x17 is 23, so the value becomes 1 * 128 + 23 = 151 with the high half kept from before.
    EXPECT_EQ (simulator.editBuffer()[85], 151);

    sendAndWait (nrpn (1, 602, 3));
    EXPECT_EQ (simulator.editBuffer()[597], 3);

    // Neither the unassigned NRPN 14 nor an NRPN still waiting for its low half may change the
    // edit buffer.
    const auto before = simulator.editBuffer();
    sendAndWait (nrpn (1, 14, 99));     // NRPN 14 belongs to no parameter
    sendAndWait ({ 0xb0, 99, 0, 0xb0, 98, 90, 0xb0, 6, 0 });   // no low half: not taken yet
    EXPECT_EQ (simulator.editBuffer(), before);

    // NRPN 1024 is global 0; the edit shows both in globalValue and in byte 4 of a later global
    // dump, the first value after its 4-byte header.
    sendAndWait (nrpn (1, 1024, 20));   // global 0, Coarse
    EXPECT_EQ (simulator.globalValue (0), 20);

    // The edits travel back in the dumps.
    const auto dump = ask ({ 0xf0, 0x01, 0x2b, 0x06, 0xf7 });
    ASSERT_EQ (dump.size(), 1176u);
    // Unpacking from byte 4 skips the edit buffer header; the dump must equal the buffer as it
    // stood after the first three edits.
    EXPECT_EQ (unpackProgram (dump.data() + 4), before);
    EXPECT_EQ (ask ({ 0xf0, 0x01, 0x2b, 0x0e, 0xf7 })[4], 20);
}

TEST_F (InstrumentSimulatorTest, ListensOnlyOnItsOwnChannel)
{
    // Setting global 2 to 5 moves the simulator to channel 5, so the edit on channel 1 is ignored
    // and the same edit on channel 5 is taken.
    sendAndWait (nrpn (1, 1026, 5));    // global 2: MIDI channel 5
    ASSERT_EQ (simulator.globalValue (2), 5);

    sendAndWait (nrpn (1, 90, 10));
    EXPECT_NE (simulator.editBuffer()[85], 10);
    sendAndWait (nrpn (5, 90, 10));
    EXPECT_EQ (simulator.editBuffer()[85], 10);

    simulator.playNote (60, 100);
    // Notes go out on the chosen channel, 0x90 + 4, and an identity request to device id 4 is
    // answered with 4 in its device id byte.
    ASSERT_TRUE (fromInstrument.waitForMessage ({ 0x94, 60, 100 }));
    EXPECT_EQ (ask ({ 0xf0, 0x7e, 0x04, 0x06, 0x01, 0xf7 })[2], 0x04);

    // Value 0 of global 2 makes the simulator take edits on any channel, here 9.
    sendAndWait (nrpn (5, 1026, 0));    // every channel
    sendAndWait (nrpn (9, 90, 11));
    EXPECT_EQ (simulator.editBuffer()[85], 11);
}

TEST_F (InstrumentSimulatorTest, BankSelectAndProgramChangeLoadTheEditBuffer)
{
    simulator.storeProgram (5, 7, patternRecord());
    // CC 32 selects bank 5 and program change 7 then loads that stored record into the edit
    // buffer.
    sendAndWait ({ 0xb0, 32, 5, 0xc0, 7 });
    EXPECT_EQ (simulator.editBuffer(), patternRecord());
    EXPECT_EQ (simulator.currentBank(), 5);
    EXPECT_EQ (simulator.currentProgram(), 7);

    // The bank stays selected for later program changes.
    sendAndWait ({ 0xc0, 8 });
    EXPECT_EQ (simulator.editBuffer(), simulator.program (5, 8));
    EXPECT_EQ (simulator.currentProgram(), 8);

    // An out-of-range bank or program changes neither the edit buffer nor the current bank.
    sendAndWait ({ 0xb0, 32, 9, 0xc0, 1 });   // no such bank
    sendAndWait ({ 0xb0, 32, 2, 0xc0, 120 }); // no such program
    EXPECT_EQ (simulator.editBuffer(), simulator.program (5, 8));
    EXPECT_EQ (simulator.currentBank(), 5);
}

TEST_F (InstrumentSimulatorTest, StoresReceivedDumpsAndIgnoresShortOnes)
{
    const auto record = patternRecord();

    // A program dump with location bytes 3, 32 stores into that slot; an edit buffer dump carrying
    // the keyboard model byte is taken too.
    sendAndWait (framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x03, 32 }, record));
    EXPECT_EQ (simulator.program (3, 32), record);

    sendAndWait (framed ({ 0xf0, 0x01, 0x2a, 0x03 }, record));
    EXPECT_EQ (simulator.editBuffer(), record);

    // One data byte short of the full length each.
    const auto untouched = simulator.program (4, 0);
    sendAndWait (framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x04, 0 }, record, 1));
    sendAndWait (framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x08, 0 }, record));   // no bank 9
    sendAndWait (framed ({ 0xf0, 0x01, 0x2b, 0x03 }, initProgram(), 1));
    EXPECT_EQ (simulator.program (4, 0), untouched);
    // The short program dump left bank 4 alone and the short edit buffer dump left the earlier
    // record in place.
    EXPECT_EQ (simulator.editBuffer(), record);

    // A program stored over the wire is what a later request returns.
    const auto dump = ask ({ 0xf0, 0x01, 0x2b, 0x05, 0x03, 32, 0xf7 });
    EXPECT_EQ (dump, framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x03, 32 }, record));
}

TEST_F (InstrumentSimulatorTest, RecordsEverythingItReceivedInOrder)
{
    // Note on (3 bytes), clock (1), pitch bend (3) and note off (3) make four messages; the bend
    // bytes 0x00, 0x40 give 64 * 128 = 8192.
    const Bytes traffic { 0x90, 60, 100, 0xf8, 0xe0, 0x00, 0x40, 0x80, 60, 0 };
    sendAndWait (traffic);

    const auto received = simulator.receivedMessages();
    ASSERT_EQ (received.size(), 4);
    EXPECT_TRUE (received[0].isNoteOn());
    EXPECT_EQ (received[1].getRawData()[0], 0xf8);
    EXPECT_EQ (received[2].getPitchWheelValue(), 8192);
    EXPECT_TRUE (received[3].isNoteOff());

    simulator.clearReceivedMessages();
    EXPECT_TRUE (simulator.receivedMessages().isEmpty());
}

//==============================================================================
TEST_F (InstrumentSimulatorTest, SilentInstrumentAppliesEditsButAnswersNothing)
{
    // While silent, requests get no answer but the NRPN edit still lands in the edit buffer; once
    // silence is lifted the next request is answered, exactly once.
    simulator.setSilent (true);
    sendAndWait ({ 0xf0, 0x01, 0x2b, 0x0e, 0xf7 });
    sendAndWait ({ 0xf0, 0x01, 0x2b, 0x06, 0xf7 });
    sendAndWait (nrpn (1, 90, 42));
    EXPECT_EQ (simulator.editBuffer()[85], 42);

    simulator.setSilent (false);
    fromInstrument.clear();
    send ({ 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 });
    ASSERT_TRUE (fromInstrument.waitForMessages (1));
    EXPECT_EQ (fromInstrument.messages().size(), 1u);
    EXPECT_EQ (fromInstrument.messages().front()[1], 0x7e);
}

TEST_F (InstrumentSimulatorTest, TruncatedDumpsLoseTheirTailButKeepF7)
{
    // A truncation of 10 drops the last 10 packed bytes but keeps 0xF7: 1178 - 10 = 1168. A
    // truncation longer than the packed body leaves only the header and the end byte.
    simulator.setDumpTruncation (10);
    const auto dump = ask ({ 0xf0, 0x01, 0x2b, 0x05, 0x00, 0x01, 0xf7 });
    EXPECT_EQ (dump, framed ({ 0xf0, 0x01, 0x2b, 0x02, 0x00, 0x01 }, simulator.program (0, 1), 10));
    EXPECT_EQ (dump.size(), 1168u);

    simulator.setDumpTruncation (5000);
    EXPECT_EQ (ask ({ 0xf0, 0x01, 0x2b, 0x06, 0xf7 }), (Bytes { 0xf0, 0x01, 0x2b, 0x03, 0xf7 }));
}

TEST_F (InstrumentSimulatorTest, ALossyLinkDropsRepeatsOrHoldsBackWhatItSends)
{
    const Bytes globalsRequest { 0xf0, 0x01, 0x2b, 0x0e, 0xf7 }, editBufferRequest { 0xf0, 0x01, 0x2b, 0x06, 0xf7 };
    const auto editBuffer = framed ({ 0xf0, 0x01, 0x2b, 0x03 }, simulator.editBuffer());

    // Each fault hits the global dump and spares the edit buffer dump behind it: drop leaves no
    // global dump, repeat sends it twice, delay sends it once but late.
    struct Case { LossyLink::Fault fault; int globalDumps; };

    for (const auto& c : { Case { LossyLink::Fault::drop, 0 }, Case { LossyLink::Fault::repeat, 2 },
                           Case { LossyLink::Fault::delay, 1 } })
    {
        SCOPED_TRACE (LossyLink::nameOf (c.fault));
        fromInstrument.clear();

        // One in two with seed 2: the first answer suffers, the second does not. That
        // one is the marker behind which everything sent before it has arrived.
        simulator.setLossyLink ({ c.fault, 2, 2 });
        send (globalsRequest);
        send (editBufferRequest);

        // The edit buffer dump as the last recorded message shows that everything before it has
        // arrived; the loop polls for up to 10 seconds.
        const auto markerArrived = [&] { const auto m = fromInstrument.messages(); return ! m.empty() && m.back() == editBuffer; };
        for (int waited = 0; ! markerArrived() && waited < 10000; waited += 5)
            juce::Thread::sleep (5);

        ASSERT_TRUE (markerArrived());
        const auto answers = fromInstrument.messages();
        ASSERT_EQ ((int) answers.size(), c.globalDumps + 1);
        EXPECT_EQ (simulator.lossyFaults(), 1);

        for (int i = 0; i < c.globalDumps; ++i)
            EXPECT_EQ (answers[(size_t) i].size(), 105u);
    }
}

TEST (LossyLink, ReadsItsOptionAndRepeatsItsFaultsForASeed)
{
    struct Case { const char* text; bool valid; LossyLink::Fault fault; int oneIn; };
    // The option reads as fault:N with N at least 1, and a space after the colon is accepted; N of
    // 0, a missing, non-numeric or negative N, or an unknown fault word is rejected with an error
    // text.
    const Case cases[] = {
        { "drop:20", true, LossyLink::Fault::drop, 20 },
        { "repeat:1", true, LossyLink::Fault::repeat, 1 },
        { "delay: 7", true, LossyLink::Fault::delay, 7 },
        { "drop:0", false, {}, 0 },
        { "drop", false, {}, 0 },
        { "drop:x", false, {}, 0 },
        { "drop:-3", false, {}, 0 },
        { "lose:5", false, {}, 0 },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        const auto settings = LossyLink::parse (c.text, error);
        EXPECT_EQ (settings.has_value(), c.valid) << c.text;
        EXPECT_EQ (error.isEmpty(), c.valid) << c.text;

        if (settings.has_value())
        {
            EXPECT_EQ (settings->fault, c.fault) << c.text;
            EXPECT_EQ (settings->oneIn, c.oneIn) << c.text;
        }
    }

    // The same seed gives the same faults; another seed others; about one in N suffers.
    const auto pattern = [] (juce::uint32 seed)
    {
        // Draws 2000 decisions from a link set to drop one in ten with the given seed.
        LossyLink link;
        link.configure ({ LossyLink::Fault::drop, 10, seed });
        std::vector<bool> faults;

        for (int i = 0; i < 2000; ++i)
            faults.push_back (link.next() == LossyLink::Fault::drop);

        return faults;
    };

    EXPECT_EQ (pattern (5), pattern (5));
    EXPECT_NE (pattern (5), pattern (6));
    const auto faults = pattern (5);
    // One in ten of 2000 is 200, and the test allows 140 to 260; an unconfigured link's first draw
    // is no fault.
    EXPECT_NEAR ((double) std::count (faults.begin(), faults.end(), true), 200.0, 60.0);
    EXPECT_EQ (LossyLink().next(), LossyLink::Fault::none);
}

TEST_F (InstrumentSimulatorTest, PacedAnswersTakeTheirWireTime)
{
    // With pacing each byte takes wire time; the test expects at least 0.32 ms per byte, about 376
    // ms for the 1176-byte dump, and several events for the one dump.
    simulator.setPaced (true);
    fromInstrument.clear();
    const auto asked = juce::Time::getMillisecondCounterHiRes();
    send ({ 0xf0, 0x01, 0x2b, 0x06, 0xf7 });

    ASSERT_TRUE (fromInstrument.waitForMessages (1));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - asked, 1176 * 0.32);
    EXPECT_EQ (fromInstrument.messages().front().size(), 1176u);
    EXPECT_GT (fromInstrument.events().size(), 2u) << "the dump arrives in packets";
}

//==============================================================================
TEST_F (InstrumentSimulatorTest, PersonAtTheInstrumentSendsWhatThePanelDoes)
{
    struct Case { const char* name; std::function<void()> action; std::vector<Bytes> expected; };

    // Each panel action must produce exactly these messages on channel 1. Parameter 85 sends NRPN
    // 90 with 150 split as 1 and 22; parameter 597 sends NRPN 602 as 4 and 90 with value 7;
    // picking a program sends bank select, then program change.
    const std::vector<Case> cases
    {
        { "knob of LPF Freq", [&] { simulator.turnKnob (85, 150); },
          { { 0xb0, 99, 0 }, { 0xb0, 98, 90 }, { 0xb0, 6, 1 }, { 0xb0, 38, 22 } } },
        { "knob of layer B's LPF Freq", [&] { simulator.turnKnob (597, 7); },
          { { 0xb0, 99, 4 }, { 0xb0, 98, 90 }, { 0xb0, 6, 0 }, { 0xb0, 38, 7 } } },
        { "note", [&] { simulator.playNote (60, 100); }, { { 0x90, 60, 100 } } },
        { "release", [&] { simulator.releaseNote (60); }, { { 0x80, 60, 0 } } },
        { "program", [&] { simulator.pickProgram (6, 42); }, { { 0xb0, 32, 6 }, { 0xc0, 42 } } },
        { "mod wheel", [&] { simulator.sendController (1, 64); }, { { 0xb0, 1, 64 } } },
        { "pitch bend", [&] { simulator.sendPitchBend (8192); }, { { 0xe0, 0x00, 0x40 } } },
        { "pressure", [&] { simulator.sendChannelPressure (33); }, { { 0xd0, 33 } } },
        { "poly pressure", [&] { simulator.sendPolyPressure (61, 34); }, { { 0xa0, 61, 34 } } },
    };

    for (const auto& c : cases)
    {
        fromInstrument.clear();
        c.action();
        ASSERT_TRUE (fromInstrument.waitForMessages (c.expected.size())) << c.name;
        EXPECT_EQ (fromInstrument.messages(), c.expected) << c.name;
    }

    // Picking bank 6, program 42 also loaded it into the edit buffer, and a knob turn writes its
    // value into the edit buffer as well.
    EXPECT_EQ (simulator.editBuffer(), simulator.program (6, 42));
    EXPECT_EQ (simulator.currentBank(), 6);

    simulator.turnKnob (85, 99);
    EXPECT_EQ (simulator.editBuffer()[85], 99);
}

TEST_F (InstrumentSimulatorTest, RawBytesReachThePortUnchanged)
{
    // An unfinished dump cut short by a note: the port reports the fragment
    // and then the note.
    simulator.sendRaw ({ 0xf0, 0x01, 0x2b, 0x03, 0x10 });
    simulator.sendRaw ({ 0x90, 0x3c, 0x40 });

    ASSERT_TRUE (fromInstrument.waitForMessage ({ 0x90, 0x3c, 0x40 }));
    const auto events = fromInstrument.events();
    // The unfinished SysEx is reported as a partial event of its own, and the note follows as a
    // second, whole event.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[0].partial);
    EXPECT_EQ (events[0].bytes, (Bytes { 0xf0, 0x01, 0x2b, 0x03, 0x10 }));
}

//==============================================================================
TEST_F (InstrumentSimulatorTest, ManyThreadsTalkingAtOnceNeverTearAMessage)
{
    // Three threads share the ports and the simulator: one sends 50 edit buffer requests directly,
    // one turns the knob 200 times, and the test thread sends 200 NRPN edits through send().
    constexpr int requests = 50, knobTurns = 200, edits = 200;

    std::thread requester ([&]
    {
        for (int i = 0; i < requests; ++i)
            output->sendMessageNow (juce::MidiMessage::createSysExMessage (Bytes { 0x01, 0x2b, 0x06 }.data(), 3));
    });

    std::thread player ([&]
    {
        for (int i = 0; i < knobTurns; ++i)
            simulator.turnKnob (85, i);
    });

    for (int i = 0; i < edits; ++i)
        send (nrpn (1, 90, i));

    player.join();
    requester.join();

    // The last edit over the wire wins over the knob, once everything is in.
    send (nrpn (1, 90, 77));
    // The simulator must have received the 50 requests plus 4 controller messages for each of the
    // 201 NRPN edits.
    ASSERT_TRUE (simulator.waitForMessages (requests + 4 * (edits + 1), 20000));
    EXPECT_EQ (simulator.editBuffer()[85], 77);

    // Answers and knob turns share the cable; each arrives whole.
    ASSERT_TRUE (fromInstrument.waitForMessages ((size_t) (requests + 4 * knobTurns), 20000));
    int dumps = 0;

    for (const auto& m : fromInstrument.messages())
    {
        if (m[0] == 0xf0)
            EXPECT_EQ (m.size(), 1176u);
        else
            EXPECT_EQ (m.size(), 3u);

        dumps += m[0] == 0xf0 ? 1 : 0;
    }

    EXPECT_EQ (dumps, requests);
}

TEST (InstrumentSimulatorLifetime, PortsOutliveTheInstrumentAndThePlugInCanLeaveMidAnswer)
{
    VirtualMidiService service;
    MidiRecorder recorder;
    // The ports are declared outside the simulator's scope so they outlive it; with pacing on, the
    // answer is still being sent when the input closes.
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<MidiInputPort> input;

    {
        InstrumentSimulator simulator (service);
        simulator.setPaced (true);
        input = service.openInput (simulator.getInputIdentifier(), &recorder);
        output = service.openOutput (simulator.getOutputIdentifier());
        input->start();
        output->startBackgroundThread();

        output->sendMessageNow (juce::MidiMessage::createSysExMessage (Bytes { 0x01, 0x2b, 0x06 }.data(), 3));
        ASSERT_TRUE (simulator.waitForMessages (1, 5000));
        input.reset();   // closed while the paced answer is still on the wire

        // While the simulator exists the service lists one input and one output; after it is
        // destroyed both lists are empty.
        EXPECT_TRUE (service.getInputDevices().size() == 1 && service.getOutputDevices().size() == 1);
    }

    EXPECT_TRUE (service.getInputDevices().isEmpty());
    EXPECT_TRUE (service.getOutputDevices().isEmpty());

    // The instrument is gone: what the plug-in still sends is lost, nothing more.
    const auto noteOn = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1);
    juce::MidiBuffer block;
    block.addEvent (noteOn, 0);
    output->sendBlockOfMessages (block, juce::Time::getMillisecondCounterHiRes(), 1000.0);
    output->sendMessageNow (noteOn);
}

TEST (InstrumentSimulatorDefault, AnInstancesServicesReachItsOwnSimulator)
{
    // A PluginMidiServices instance offers its own simulator as the last input and output device;
    // a global request on it is answered with a 105-byte dump, 4 header bytes, 100 values and
    // 0xF7.
    PluginMidiServices services;
    auto& service = services.getService();
    const auto in = service.getInputDevices().getLast();
    const auto out = service.getOutputDevices().getLast();
    ASSERT_EQ (in.name, InstrumentSimulator::deviceName);

    MidiRecorder recorder;
    auto input = service.openInput (in.identifier, &recorder);
    auto output = service.openOutput (out.identifier);
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    input->start();

    output->sendMessageNow (juce::MidiMessage::createSysExMessage (Bytes { 0x01, 0x2b, 0x0e }.data(), 3));
    ASSERT_TRUE (recorder.waitForMessages (1));
    EXPECT_EQ (recorder.messages().front().size(), 4u + 100u + 1u);
}
