// The device controller's parts on their own, without ports or files: SysEx
// messages, NRPN in and out, bank reception, and the queues between threads.

#include <gtest/gtest.h>
#include <thread>

#include "device/BankReception.h"
#include "device/DeviceEventQueue.h"
#include "device/NrpnAssembler.h"
#include "device/NrpnSender.h"
#include "device/PendingRequests.h"
#include "device/midi/OutgoingMidiQueue.h"
#include "device/midi/SysExMessages.h"
#include "model/ProgramPacking.h"

using Bytes = std::vector<juce::uint8>;

namespace
{
    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return { data, data + block.getSize() };
    }

    /** A program dump frame of the given size, bank and slot (contents zero). */
    Bytes programDumpFrame (int size, int bank, int program, juce::uint8 model = SysExMessages::moduleModel)
    {
        // Zero-filled apart from the header, bank and program at bytes 4 and 5, and the closing
        // 0xF7. The caller picks the size, so lengths off by one or more can be tested.
        Bytes frame ((size_t) size, 0);
        frame[0] = 0xF0; frame[1] = 0x01; frame[2] = model; frame[3] = SysExMessages::programDump;
        frame[4] = (juce::uint8) bank; frame[5] = (juce::uint8) program;
        frame.back() = 0xF7;
        return frame;
    }

    /** An edit-buffer dump frame of the given size (contents zero). */
    Bytes editBufferFrame (int size)
    {
        Bytes frame ((size_t) size, 0);
        frame[0] = 0xF0; frame[1] = 0x01; frame[2] = SysExMessages::moduleModel; frame[3] = SysExMessages::editBufferDump;
        frame.back() = 0xF7;
        return frame;
    }

    /** A sink that records what an NrpnSender queues and can refuse from the n-th message on. */
    struct SinkLog
    {
        struct Message { Bytes bytes; double dueMs; };

        NrpnSender::Sink sink()
        {
            // Refuses once refuseFrom messages have been accepted. With refuseFrom 2, the first
            // two are accepted and the third is refused; with -1, nothing is refused.
            return [this] (const juce::uint8* b, int size, double dueMs)
            {
                if (refuseFrom >= 0 && (int) messages.size() >= refuseFrom)
                    return false;

                messages.push_back ({ Bytes (b, b + size), dueMs });
                return true;
            };
        }

        std::vector<Bytes> take()
        {
            std::vector<Bytes> taken;
            for (auto& m : messages)
                taken.push_back (m.bytes);
            messages.clear();
            return taken;
        }

        std::vector<Message> messages;
        int refuseFrom = -1;
    };
}

//==============================================================================
TEST (SysExMessages, RequestsAreTheInstrumentsBytes)
{
    EXPECT_EQ (bytesOf (SysExMessages::programRequest (3, 98)), (Bytes { 0xF0, 0x01, 0x2B, 0x05, 3, 98, 0xF7 }));
    // Bank and program are cut to 7 bits: 200 gives 72 and 130 gives 2.
    EXPECT_EQ (bytesOf (SysExMessages::programRequest (200, 130)), (Bytes { 0xF0, 0x01, 0x2B, 0x05, 200 & 0x7F, 130 & 0x7F, 0xF7 }));
    EXPECT_EQ (bytesOf (SysExMessages::editBufferRequestMessage()), (Bytes { 0xF0, 0x01, 0x2B, 0x06, 0xF7 }));
    EXPECT_EQ (bytesOf (SysExMessages::globalRequestMessage()), (Bytes { 0xF0, 0x01, 0x2B, 0x0E, 0xF7 }));
}

TEST (SysExMessages, OnlyCompleteDumpsOfExistingSlotsAreRecognised)
{
    using Kind = SysExMessages::Parsed::Kind;
    const int full = ProgramFormat::programDumpSize;

    struct Case { Bytes message; Kind kind; int bank, program; };
    // Only exact lengths count as dumps. The keyboard model is accepted as well as the module,
    // while another model byte is not. Bank 8 and program 99 lie outside the 8 banks and 99
    // programs passed to parse.
    const Case cases[] = {
        { programDumpFrame (full, 7, 98), Kind::programDump, 7, 98 },
        { programDumpFrame (full, 2, 5, SysExMessages::keyboardModel), Kind::programDump, 2, 5 },
        { programDumpFrame (full - 1, 2, 5), Kind::other, 0, 0 },
        // A piece repeated on the way: the data would be read shifted.
        { programDumpFrame (full + 16, 2, 5), Kind::other, 0, 0 },
        { editBufferFrame (ProgramFormat::editBufferMessageSize), Kind::editBufferDump, 0, 0 },
        { editBufferFrame (ProgramFormat::editBufferMessageSize - 1), Kind::other, 0, 0 },
        { editBufferFrame (ProgramFormat::editBufferMessageSize + 1), Kind::other, 0, 0 },
        { programDumpFrame (full, 8, 0), Kind::other, 0, 0 },
        { programDumpFrame (full, 0, 99), Kind::other, 0, 0 },
        { programDumpFrame (full, 0, 0, 0x2C), Kind::other, 0, 0 },
        { { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7 }, Kind::identityReply, 0, 0 },
        { { 0xF0, 0x01, 0x2B, 0x0F, 9, 8, 0xF7 }, Kind::globalDump, 0, 0 },
        { { 0xF0, 0x01, 0x2B }, Kind::other, 0, 0 },
        { {}, Kind::other, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // The last two arguments bound the bank and program that a dump may name.
        const auto parsed = SysExMessages::parse (c.message.data(), (int) c.message.size(), 8, 99);
        EXPECT_EQ (parsed.kind, c.kind) << c.message.size() << " bytes";
        EXPECT_EQ (parsed.bank, c.bank);
        EXPECT_EQ (parsed.program, c.program);
    }

    const Bytes global { 0xF0, 0x01, 0x2B, 0x0F, 9, 8, 0xF7 };
    const auto parsed = SysExMessages::parse (global.data(), (int) global.size(), 8, 99);
    // The data of a global dump is what lies between the 4-byte header and the closing 0xF7: 7 - 5
    // = 2 bytes.
    ASSERT_EQ (parsed.dataSize, 2);
    EXPECT_EQ (parsed.data[0], 9);
    EXPECT_EQ (parsed.data[1], 8);
}

//==============================================================================
TEST (NrpnAssembler, ACompleteChangeNeedsASelectionAndTheLsb)
{
    struct Step { int controller, value, number, result; };
    // Controllers 99 and 98 select the number's MSB and LSB, and 6 and 38 carry the value's MSB
    // and LSB. Only a 38 completes a change. Example: selection 4 and 18 gives 4 * 128 + 18 = 530.
    const Step steps[] = {
        { 6, 0, -1, 0 }, { 38, 5, -1, 0 },          // data entry before any selection: nothing
        { 99, 0, -1, 0 }, { 38, 5, -1, 0 },         // half a selection: nothing
        { 98, 18, -1, 0 }, { 6, 1, -1, 0 },         // the MSB alone changes nothing yet
        { 38, 60, 18, 188 },                        // 1 x 128 + 60
        { 38, 61, 18, 189 },                        // the selection and MSB stay
        { 99, 4, -1, 0 }, { 6, 0, -1, 0 }, { 38, 9, 4 * 128 + 18, 9 },
        { 7, 100, -1, 0 },                          // not an NRPN controller
    };

    NrpnAssembler assembler;

    for (const auto& s : steps)
    {
        const auto change = assembler.feed (s.controller, s.value);
        EXPECT_EQ (change.number, s.number) << s.controller << " = " << s.value;

        // The value is checked only for complete changes, since incomplete steps give number -1
        // and no value.
        if (change.isComplete())
        {
            EXPECT_EQ (change.value, s.result);
        }
    }
}

//==============================================================================
TEST (NrpnSender, AnImmediateSendNeverOvertakesADelayedOne)
{
    SinkLog log;
    NrpnSender sender (log.sink());

    // A delayed host edit of parameter 5, then an immediate editor edit of 6, then of 5 again.
    sender.sendParameter (5, 300, 10, 0, 1000.0 + 20.0);
    sender.sendParameter (6, 301, 11, 0, 1000.0);
    sender.sendParameter (5, 300, 12, 0, 1001.0);

    // Three sends of four messages each: every send selects its parameter again, because parameter
    // 6 comes between the two sends for 5.
    ASSERT_EQ (log.messages.size(), 12u);

    // Due times never decrease, so the immediate sends at 1000 and 1001 ms are held until the
    // delayed one at 1020.
    for (size_t i = 1; i < log.messages.size(); ++i)
        EXPECT_GE (log.messages[i].dueMs, log.messages[i - 1].dueMs) << i;

    // Each parameter selects itself: in wire order the instrument last had 6 selected.
    EXPECT_EQ (log.messages[8].bytes, (Bytes { 0xB0, 0x63, 300 >> 7 }));
    // 300 = 2 * 128 + 44, sent as the MSB 2 and the LSB 44.
    EXPECT_EQ (log.messages[9].bytes, (Bytes { 0xB0, 0x62, 300 & 0x7F }));
}

TEST (NrpnSender, ADroppedMessageMakesTheNextSendSelectAgain)
{
    SinkLog log;
    NrpnSender sender (log.sink());

    for (const int refuseFrom : { 0, 1, 2, 3 })
    {
        // forget clears the remembered selection, so every round starts with the same complete
        // four-message send.
        sender.forget();
        log.messages.clear();
        log.refuseFrom = refuseFrom;
        EXPECT_FALSE (sender.sendParameter (7, 18, 60, 0, 0.0)) << refuseFrom;

        log.refuseFrom = -1;
        log.messages.clear();
        // After any refusal, even one that came after the selection was accepted (refuseFrom 3),
        // the same parameter is selected again in full.
        EXPECT_TRUE (sender.sendParameter (7, 18, 61, 0, 0.0));
        EXPECT_EQ (log.take(), (std::vector<Bytes> { { 0xB0, 0x63, 0 }, { 0xB0, 0x62, 18 }, { 0xB0, 0x06, 0 }, { 0xB0, 0x26, 61 } }))
            << "refused from message " << refuseFrom;
    }

    // A full NRPN that is refused still leaves the parameter to be selected again.
    log.refuseFrom = 0;
    // 1027 = 8 * 128 + 3. The refused send must not leave parameter 18 counted as selected.
    EXPECT_FALSE (sender.sendNumber (1027, 1, 0, 0.0));
    log.refuseFrom = -1;
    sender.sendParameter (7, 18, 61, 0, 0.0);
    EXPECT_EQ (log.take().size(), 4u);
}

//==============================================================================
TEST (BankReception, EachOperationRequestsItsProgramsInOrderAndEndsItself)
{
    struct Case { int operation, firstBank, lastBank; };
    const Case cases[] = {
        { BankReception::singleBank, 5, 5 },
        { BankReception::allUserBanks, 0, 3 },
        { BankReception::allUserBanks, 2, 3 },
        { BankReception::allFactoryBanks, 4, 7 },
    };

    for (const auto& c : cases)
    {
        BankReception reception;
        // The last argument is the number of banks, 8. The first call to received below plays the
        // answer to the first request.
        reception.start (c.operation, c.firstBank, 8);
        int bank = c.firstBank, program = 0, received = 0;

        for (;;)
        {
            ASSERT_TRUE (reception.isReceiving());
            const auto step = reception.received (bank, program);
            ++received;
            EXPECT_TRUE (step.store && step.progress);

            if (step.finished)
            {
                EXPECT_EQ (step.nextBank, -1);
                break;
            }

            // The next slot is the current one plus one in bank * 99 + program order, so bank 0,
            // program 98 is followed by bank 1, program 0.
            ASSERT_EQ (step.nextBank * 99 + step.nextProgram, bank * 99 + program + 1);
            bank = step.nextBank;
            program = step.nextProgram;
        }

        EXPECT_EQ (bank, c.lastBank) << c.operation;
        // Each bank in the range counts 99 programs: 99 for the single bank and 396 for four
        // banks.
        EXPECT_EQ (received, (c.lastBank - c.firstBank + 1) * 99);
        EXPECT_FALSE (reception.isReceiving());

        // Afterwards a dump of a program the reception did not ask for is a single program.
        EXPECT_FALSE (reception.received ((c.lastBank + 1) % 8, 0).store);
    }
}

TEST (BankReception, OnlyTheAwaitedDumpDrivesTheChain)
{
    BankReception reception;
    reception.start (BankReception::allUserBanks, 0, 8);
    // The answer for slot 0 moves the reception on to program 1.
    ASSERT_EQ (reception.received (0, 0).nextProgram, 1);

    // Repeated and late answers, a program the instrument sends by itself and one
    // further on: each is stored in its slot, none moves the reception on.
    for (const auto& [bank, program] : { std::pair { 0, 0 }, std::pair { 0, 0 }, std::pair { 5, 20 }, std::pair { 0, 2 } })
    {
        // Stray dumps are stored but do not move the reception on, and they ask for nothing
        // (nextBank -1).
        const auto stray = reception.received (bank, program);
        EXPECT_TRUE (stray.store) << bank << "/" << program;
        EXPECT_FALSE (stray.progress);
        EXPECT_EQ (stray.nextBank, -1);
    }

    const auto awaited = reception.received (0, 1);
    EXPECT_TRUE (awaited.progress);
    EXPECT_EQ (awaited.nextProgram, 2);
}

TEST (BankReception, AnswersStillOnTheirWayAfterACancelAreStored)
{
    BankReception reception;
    reception.start (BankReception::allUserBanks, 0, 8);
    reception.received (0, 0);                      // asks for (0, 1)
    // The first cancel returns 1 and a second one returns -1.
    EXPECT_EQ (reception.cancel(), 1);
    EXPECT_FALSE (reception.isReceiving());

    // What it asked for, however often it comes, belongs in its slot.
    for (int copy = 0; copy < 2; ++copy)
    {
        const auto late = reception.received (0, 1);
        EXPECT_TRUE (late.store);
        EXPECT_FALSE (late.progress);
        EXPECT_EQ (late.nextBank, -1);
    }

    EXPECT_FALSE (reception.received (0, 2).store); // never asked for: the instrument's own
    EXPECT_EQ (reception.cancel(), -1);
}

TEST (BankReception, AMissingProgramEndsItAndItResumesThereOrAfter)
{
    struct Case { int operation, firstBank, missingBank, missingProgram; bool skip; int resumeBank, resumeProgram; bool finished; };
    const Case cases[] = {
        { BankReception::allUserBanks, 0, 0, 5, false, 0, 5, false },
        { BankReception::allUserBanks, 0, 0, 5, true, 0, 6, false },
        { BankReception::allUserBanks, 0, 1, 98, true, 2, 0, false },
        { BankReception::singleBank, 6, 6, 98, false, 6, 98, false },
        { BankReception::singleBank, 6, 6, 98, true, -1, -1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.missingBank) + "/" + juce::String (c.missingProgram) + (c.skip ? " skipped" : " again"));
        BankReception reception;
        EXPECT_FALSE (reception.resume (false).resumed);
        reception.start (c.operation, c.firstBank, 8);

        // Every slot before the missing one is answered. For a missing 1/98 that is slots 0 to
        // 195.
        for (int slot = c.firstBank * 99; slot < c.missingBank * 99 + c.missingProgram; ++slot)
            reception.received (slot / 99, slot % 99);

        // giveUp on a slot other than the awaited one does nothing: program 5 tries 6, and program
        // 98, which has no next slot in its bank, tries 97.
        EXPECT_FALSE (reception.giveUp (c.missingBank, c.missingProgram + 1 - (c.missingProgram == 98 ? 2 : 0)));
        EXPECT_TRUE (reception.isReceiving());
        EXPECT_TRUE (reception.giveUp (c.missingBank, c.missingProgram));
        EXPECT_FALSE (reception.isReceiving());
        EXPECT_FALSE (reception.giveUp (c.missingBank, c.missingProgram));

        // Closing the progress display does not lose the place.
        reception.cancel();
        // Without skip, resume starts at the missing slot. With skip it starts at the next one:
        // 0/5 gives 0/6, 1/98 gives 2/0, and the single bank's 6/98 has nothing after it, so it
        // finishes with bank -1.
        const auto resumed = reception.resume (c.skip);
        EXPECT_TRUE (resumed.resumed);
        EXPECT_EQ (resumed.finished, c.finished);
        EXPECT_EQ (resumed.bank, c.resumeBank);
        EXPECT_EQ (resumed.program, c.resumeProgram);
        EXPECT_EQ (reception.isReceiving(), ! c.finished);
        // A place can be resumed only once.
        EXPECT_FALSE (reception.resume (c.skip).resumed);

        if (! c.finished)
            EXPECT_TRUE (reception.received (c.resumeBank, c.resumeProgram).progress);
    }
}

//==============================================================================
namespace
{
    /** What a PendingRequests sent and gave up on, for the test's thread to wait on. */
    struct RequestLog
    {
        PendingRequests::Send send()
        {
            return [this] (const juce::MemoryBlock& request)
            {
                const std::lock_guard<std::mutex> guard (lock);
                // Only byte 3, the tag that requestTagged puts there, is recorded.
                sent.push_back (request[3]);
                return true;
            };
        }

        PendingRequests::GiveUp giveUp()
        {
            return [this] (int key)
            {
                const std::lock_guard<std::mutex> guard (lock);
                givenUp.push_back (key);
            };
        }

        bool waitUntil (const std::function<bool (const std::vector<int>&, const std::vector<int>&)>& condition)
        {
            // Polls once a millisecond under the lock and gives up after 10 seconds.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

            for (;;)
            {
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    if (condition (sent, givenUp))
                        return true;
                }

                if (std::chrono::steady_clock::now() > end)
                    return false;

                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        std::vector<int> sentNow() { const std::lock_guard<std::mutex> guard (lock); return sent; }
        std::vector<int> givenUpNow() { const std::lock_guard<std::mutex> guard (lock); return givenUp; }

        std::mutex lock;
        std::vector<int> sent, givenUp;
    };

    juce::MemoryBlock requestTagged (int tag)
    {
        const juce::uint8 bytes[] = { 0xF0, 0x01, 0x2B, (juce::uint8) tag, 0xF7 };
        return { bytes, sizeof (bytes) };
    }
}

TEST (PendingRequests, AnUnansweredRequestIsAskedAgainAFewTimesThenGivenUp)
{
    RequestLog log;
    PendingRequests requests (log.send(), log.giveUp());
    const auto sentOf = [&log] (int tag) { const auto sent = log.sentNow(); return std::count (sent.begin(), sent.end(), tag); };

    requests.ask (2, requestTagged (2), { 5, 2, 0 });
    ASSERT_TRUE (log.waitUntil ([] (auto&, auto& givenUp) { return ! givenUp.empty(); }));
    // With { 5, 2, 0 }, the request went out three times before it was given up.
    EXPECT_EQ (log.sentNow(), (std::vector<int> { 2, 2, 2 }));
    EXPECT_EQ (log.givenUpNow(), std::vector<int> { 2 });
    EXPECT_FALSE (requests.isWaiting (2));

    // Once answered, a request is not asked again (one resend may already be on its
    // way): the later request's giving up shows there was time enough.
    requests.ask (1, requestTagged (1), { 5, 1000, 0 });
    ASSERT_TRUE (log.waitUntil ([] (auto& sent, auto&) { return std::count (sent.begin(), sent.end(), 1) >= 3; }));
    EXPECT_TRUE (requests.answered (1));
    // A second answer for the same key finds nothing waiting.
    EXPECT_FALSE (requests.answered (1));
    const auto askedBeforeTheAnswer = sentOf (1);

    // Request 3 serves as a timer: by the time it is given up, request 1 would have been sent
    // several more times had it still been waiting.
    requests.ask (3, requestTagged (3), { 5, 2, 0 });
    ASSERT_TRUE (log.waitUntil ([] (auto&, auto& givenUp) { return givenUp.size() == 2; }));
    EXPECT_LE (sentOf (1), askedBeforeTheAnswer + 1);
    // Key 1 never appears among the give-ups, because it was answered.
    EXPECT_EQ (log.givenUpNow(), (std::vector<int> { 2, 3 }));
}

TEST (PendingRequests, AProbeKeepsAskingAtItsSlowPaceUntilAnswered)
{
    RequestLog log;
    PendingRequests requests (log.send(), log.giveUp());
    requests.ask (7, requestTagged (7), { 5, 1, 5 });

    // Six sends with no give-up, although the second field is only 1.
    ASSERT_TRUE (log.waitUntil ([] (auto& sent, auto&) { return sent.size() >= 6; }));
    EXPECT_TRUE (requests.isWaiting (7));
    EXPECT_TRUE (log.givenUpNow().empty());
    EXPECT_TRUE (requests.answered (7));

    // Asking again under the same key replaces the request rather than adding one.
    requests.ask (8, requestTagged (8), { 60000, 0, 0 });
    requests.ask (8, requestTagged (9), { 60000, 0, 0 });
    // After the replacement a single answer leaves nothing waiting under key 8, so there was only
    // one request for it.
    EXPECT_TRUE (requests.answered (8));
    EXPECT_FALSE (requests.isWaiting (8));

    requests.stop();
    // After stop, ask refuses new requests.
    EXPECT_FALSE (requests.ask (3, requestTagged (3), { 5, 1, 0 }));
}

//==============================================================================
TEST (DeviceEventQueue, ManyProducersLoseNothingAndKeepEachOnesOrder)
{
    // Capacity 65536 holds all 40000 events, so nothing overflows and no refresh is posted.
    DeviceEventQueue queue (1 << 16);
    constexpr int producers = 4, perProducer = 10000;
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&queue, p]
        {
            for (int i = 0; i < perProducer; ++i)
                queue.post (DeviceEvent::parameterChange (p, i));
        });

    std::vector<int> next (producers, 0);
    int taken = 0;

    // Draining runs while the producers post and repeats until every event has been taken.
    while (taken < producers * perProducer)
        queue.drain ([&] (const DeviceEvent& e)
        {
            // Each producer's values must arrive as 0, 1, 2 and so on: order is kept within a
            // producer, though producers may interleave.
            ASSERT_EQ (e.value, next[(size_t) e.index]) << "producer " << e.index;
            ++next[(size_t) e.index];
            ++taken;
        });

    for (auto& t : threads)
        t.join();

    EXPECT_TRUE (queue.take().empty());
}

TEST (DeviceEventQueue, EventsThatDoNotFitBecomeOneRefreshAfterTheRest)
{
    DeviceEventQueue queue (4);

    for (int i = 0; i < 10; ++i)
        queue.post (DeviceEvent::parameterChange (1, i));

    // Four events fit. The six that did not become one refresh event after them.
    EXPECT_EQ (queue.take(), (std::vector<DeviceEvent> { DeviceEvent::parameterChange (1, 0), DeviceEvent::parameterChange (1, 1),
                                                         DeviceEvent::parameterChange (1, 2), DeviceEvent::parameterChange (1, 3),
                                                         DeviceEvent::refresh() }));
    // The refresh is posted once and not again.
    EXPECT_TRUE (queue.take().empty());
}

//==============================================================================
TEST (OutgoingMidiQueue, MessagesOfEverySizeComeOutWholeAndInOrderAcrossTheWrap)
{
    OutgoingMidiQueue queue (4096);
    std::vector<Bytes> sent, received;

    auto message = [] (int size, int seed)
    {
        // Every byte is kept below 0x80, and a seed that depends on round and size makes each
        // message different.
        Bytes m ((size_t) size);
        for (int i = 0; i < size; ++i)
            m[(size_t) i] = (juce::uint8) ((seed + i) & 0x7F);
        return m;
    };

    // Rounds of mixed sizes run the write position round the ring many times.
    for (int round = 0; round < 50; ++round)
    {
        // 1446 bytes a round over 50 rounds is 72300 bytes through a 4096-byte ring, so writes
        // wrap many times. The 1178-byte message has to come out whole across a wrap.
        for (const int size : { 3, 1, 257, 5, 1178, 2 })
        {
            sent.push_back (message (size, round + size));
            // The time stamp round * 10 + size lets the drain check that each message keeps its
            // own time.
            ASSERT_TRUE (queue.push (sent.back().data(), size, round * 10.0 + size)) << round << "/" << size;
        }

        queue.drain ([&] (const juce::uint8* b, int size, double timeMs)
        {
            EXPECT_DOUBLE_EQ (timeMs, round * 10.0 + size);
            received.emplace_back (b, b + size);
        });
    }

    EXPECT_EQ (received, sent);
}

TEST (OutgoingMidiQueue, AMessageWithoutRoomIsRefusedWhole)
{
    OutgoingMidiQueue queue (256);
    const Bytes nrpn { 0xB0, 0x63, 0x01 };
    int accepted = 0;

    // Fills the ring until the first refusal.
    while (queue.push (nrpn.data(), 3, 0.0))
        ++accepted;

    EXPECT_GT (accepted, 0);
    // An empty message and a null pointer are refused just as a full ring is.
    EXPECT_FALSE (queue.push (nrpn.data(), 0, 0.0));
    EXPECT_FALSE (queue.push (nullptr, 3, 0.0));

    int drained = 0;
    queue.drain ([&] (const juce::uint8* b, int size, double) { drained += Bytes (b, b + size) == nrpn ? 1 : 0; });
    EXPECT_EQ (drained, accepted);
    // After draining there is room again.
    EXPECT_TRUE (queue.push (nrpn.data(), 3, 0.0));
}
