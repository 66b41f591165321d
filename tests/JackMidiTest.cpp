// JACK MIDI: the timed output queue and its fifo on their own, the service
// without a server, and the device controller on a real JACK server talking to
// the simulator program running as a child process.

#include "DeviceRig.h"
#include "JackRig.h"
#include "LossyLinkCases.h"
#include "MidiRecorder.h"
#include "device/midi/JackMidiInputPort.h"
#include "device/midi/JackMidiOutputPort.h"
#include "device/midi/JackMidiOutputQueue.h"
#include "host/TonvexAudioProcessor.h"
#include "model/ProgramFiles.h"

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;

namespace
{
    /** A port buffer of one period that keeps what is written into it. */
    struct PeriodBuffer : public JackMidiOutputQueue::Writer
    {
        explicit PeriodBuffer (int roomBytes = 4096) : room (roomBytes) {}

        int maxEventSize() noexcept override { return room; }

        bool write (int frame, const juce::uint8* data, int size) noexcept override
        {
            if (size > room)
                return false;

            room -= size;
            events.push_back ({ frame, Bytes (data, data + size) });
            return true;
        }

        struct Event
        {
            int frame;
            Bytes bytes;
            bool operator== (const Event& o) const { return frame == o.frame && bytes == o.bytes; }
        };

        int room;
        std::vector<Event> events;
    };

    void PrintTo (const PeriodBuffer::Event& e, std::ostream* os)
    {
        *os << "@" << e.frame << " " << juce::String::toHexString (e.bytes.data(), (int) e.bytes.size());
    }

    constexpr double rate = 48000.0;
    constexpr int periodFrames = 256;
    constexpr double periodMs = periodFrames * 1000.0 / rate;

    /** The time of a frame counted from a period starting at 1000 ms. */
    double timeOfFrame (double frame) { return 1000.0 + frame * 1000.0 / rate; }

    std::vector<PeriodBuffer::Event> drainPeriod (JackMidiOutputQueue& queue, int period, int roomBytes = 4096)
    {
        PeriodBuffer buffer (roomBytes);
        queue.drain (1000.0 + period * periodMs, rate, periodFrames, buffer);
        return buffer.events;
    }

    bool push (JackMidiOutputQueue& queue, double frame, const Bytes& bytes)
    {
        return queue.pushTimed (timeOfFrame (frame), bytes.data(), (int) bytes.size());
    }

    Bytes sysex (int size, juce::uint8 fill)
    {
        Bytes bytes ((size_t) size, fill);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }
}

//==============================================================================
TEST (JackMidiOutputQueue, MessagesLandAtTheFrameOfTheirTimeInTimeOrder)
{
    JackMidiOutputQueue queue;

    // Queued out of order, as an automation block with a delay and an edit sent
    // at once can be; equal times keep the order in which they were queued.
    push (queue, 300.0, { 0xF8 });          // next period, frame 44
    push (queue, 100.0, { 0xB0, 1, 1 });
    push (queue, 10.0,  { 0xB0, 2, 2 });
    push (queue, 100.0, { 0xB0, 3, 3 });
    push (queue, -50.0, { 0xB0, 4, 4 });    // late: the first frame
    push (queue, 99.6,  { 0xB0, 5, 5 });    // rounds to the nearest frame

    EXPECT_EQ (drainPeriod (queue, 0), (std::vector<PeriodBuffer::Event> {
                   { 0, { 0xB0, 4, 4 } }, { 10, { 0xB0, 2, 2 } }, { 100, { 0xB0, 5, 5 } },
                   { 100, { 0xB0, 1, 1 } }, { 100, { 0xB0, 3, 3 } } }));
    EXPECT_EQ (queue.numWaiting(), 1);

    EXPECT_EQ (drainPeriod (queue, 1), (std::vector<PeriodBuffer::Event> { { 300 - periodFrames, { 0xF8 } } }));
    EXPECT_EQ (queue.numWaiting(), 0);
}

TEST (JackMidiOutputQueue, AFullPeriodBufferCarriesTheRestOverInOrder)
{
    JackMidiOutputQueue queue;
    const auto request = sysex (100, 0x11);
    const auto dump = sysex (1178, 0x22);

    push (queue, 0.0, request);
    push (queue, 1.0, dump);
    push (queue, 2.0, { 0xB0, 7, 2 });

    // The dump does not fit behind the request: it waits whole for the next
    // period, and the controller after it waits too rather than overtake it.
    EXPECT_EQ (drainPeriod (queue, 0, 1200), (std::vector<PeriodBuffer::Event> { { 0, request } }));
    EXPECT_EQ (drainPeriod (queue, 1, 1200), (std::vector<PeriodBuffer::Event> { { 0, dump }, { 0, { 0xB0, 7, 2 } } }));
}

TEST (JackMidiOutputQueue, ASysExLongerThanAWholeBufferGoesOutInPiecesThatJoinUp)
{
    JackMidiOutputQueue queue;
    const auto huge = sysex (2500, 0x22);
    push (queue, 0.0, huge);

    Bytes joined;
    for (int period = 0; period < 3; ++period)
        for (const auto& event : drainPeriod (queue, period, 1000))
            joined.insert (joined.end(), event.bytes.begin(), event.bytes.end());

    EXPECT_EQ (joined, huge);
    EXPECT_EQ (queue.numWaiting(), 0);
}

TEST (JackMidiOutputQueue, ClearingAndHolding)
{
    JackMidiOutputQueue queue;

    // Clearing drops what waits in the queue and what is still on its way to
    // it, but not what is queued after the clear.
    push (queue, 500.0, { 0xB0, 1, 1 });
    drainPeriod (queue, 0);
    push (queue, 10.0, { 0xB0, 2, 2 });
    queue.clear();
    push (queue, 20.0, { 0xB0, 3, 3 });
    EXPECT_EQ (drainPeriod (queue, 0), (std::vector<PeriodBuffer::Event> { { 20, { 0xB0, 3, 3 } } }));
    EXPECT_TRUE (drainPeriod (queue, 1).empty());

    // Held, timed messages wait while messages sent now go out; released, the
    // timed ones follow.
    queue.setHolding (true);
    push (queue, 0.0, { 0xB0, 4, 4 });
    const Bytes now { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    queue.pushNow (now.data(), (int) now.size());

    PeriodBuffer held;
    queue.drain (juce::Time::getMillisecondCounterHiRes(), rate, periodFrames, held);
    ASSERT_EQ (held.events.size(), 1u);
    EXPECT_EQ (held.events[0].bytes, now);

    queue.setHolding (false);
    PeriodBuffer released;
    queue.drain (juce::Time::getMillisecondCounterHiRes(), rate, periodFrames, released);
    ASSERT_EQ (released.events.size(), 1u);
    EXPECT_EQ (released.events[0].bytes, (Bytes { 0xB0, 4, 4 }));
}

TEST (JackMidiOutputQueue, RefusesWhatHasNoRoomAndTakesMoreOnceDrained)
{
    JackMidiOutputQueue queue (256, 8);
    const auto big = sysex (200, 0x33);

    EXPECT_TRUE (push (queue, 0.0, big));
    EXPECT_FALSE (push (queue, 0.0, big));
    EXPECT_FALSE (push (queue, 0.0, sysex (300, 0x44)));
    EXPECT_EQ (drainPeriod (queue, 0), (std::vector<PeriodBuffer::Event> { { 0, big } }));
    EXPECT_TRUE (push (queue, 0.0, big));
}

TEST (JackMidiFifo, RecordsCrossTheWrapAndTheThreadsIntact)
{
    // A small fifo so that records wrap round its end again and again.
    JackMidiFifo fifo (300);
    constexpr int count = 20000;

    std::thread writer ([&]
    {
        for (int i = 0; i < count;)
        {
            const Bytes bytes ((size_t) (1 + i % 97), (juce::uint8) i);

            if (fifo.push ({ (double) i, (juce::uint32) bytes.size(), (juce::uint32) i }, bytes.data()))
                ++i;
            else
                std::this_thread::yield();
        }
    });

    int received = 0;
    Bytes bytes (128);

    while (received < count)
    {
        JackMidiFifo::Header header;

        if (! fifo.peek (header))
        {
            std::this_thread::yield();
            continue;
        }

        fifo.pop (bytes.data());
        ASSERT_EQ (header.tag, (juce::uint32) received);
        ASSERT_EQ (header.size, (juce::uint32) (1 + received % 97));
        ASSERT_EQ (header.time, (double) received);
        ASSERT_TRUE (std::all_of (bytes.begin(), bytes.begin() + header.size,
                                  [&] (juce::uint8 b) { return b == (juce::uint8) received; }));
        ++received;
    }

    writer.join();
    EXPECT_TRUE (fifo.isEmpty());
    EXPECT_FALSE (fifo.push ({ 0.0, 300, 0 }, Bytes (300).data()));
}

//==============================================================================
namespace
{
    using JackRig::SystemStandIn;
    using JackRig::jackIdentifier;

    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;

        for (const auto& device : devices)
            names.add (device.name);

        return names;
    }
}

TEST (JackMidiService, WithoutALibraryOrAServerOnlyTheOtherPortsAreListed)
{
    JackLibrary missing ("libjack-that-is-not-there.so");
    struct Case { const char* what; JackLibrary& library; juce::String server; };

    for (const auto& c : { Case { "no JACK library", missing, {} },
                           Case { "no such JACK server", JackLibrary::getShared(), "tonvex-no-such-server" } })
    {
        SCOPED_TRACE (c.what);
        SystemStandIn system;
        JackMidiService service (&system, c.library, c.server);

        EXPECT_FALSE (service.isServerRunning());
        EXPECT_EQ (namesOf (service.getInputDevices()), juce::StringArray ("System MIDI"));
        EXPECT_EQ (namesOf (service.getOutputDevices()), juce::StringArray ("System MIDI"));

        MidiRecorder recorder;
        EXPECT_EQ (service.openInput (jackIdentifier (JackRig::simulatorSends()), &recorder), nullptr);
        EXPECT_EQ (service.openOutput (jackIdentifier (JackRig::simulatorReceives())), nullptr);

        // The plug-in on such a service starts as usual and offers the other ports.
        ScopedDataFolder folder;
        folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
        {
            MidiCntrState controller { service, folder.path() };
            EXPECT_FALSE (controller.getPorts().isOpen (true));
            EXPECT_FALSE (controller.getPorts().isOpen (false));
            EXPECT_EQ (controller.findPortByName (true, "System MIDI"), 1);
        }
    }
}

//==============================================================================
namespace
{
    using LossyLinkCases::distinct;

    Bytes programDump (int bank, int program, const ProgramRecord& record)
    {
        Bytes bytes { 0xF0, 0x01, 0x2B, 0x02, (juce::uint8) bank, (juce::uint8) program };
        const auto packed = packProgram (record);
        bytes.insert (bytes.end(), packed.begin(), packed.end());
        bytes.push_back (0xF7);
        return bytes;
    }

    /** The bytes written in hex at the start of a text ("b0 63 01 control change ..."). */
    Bytes hexBytes (const juce::String& text)
    {
        Bytes bytes;

        for (const auto& token : juce::StringArray::fromTokens (text.trim(), " ", {}))
        {
            if (token.length() != 2 || ! token.containsOnly ("0123456789abcdefABCDEF"))
                break;

            bytes.push_back ((juce::uint8) token.getHexValue32());
        }

        return bytes;
    }

    /** What jack_midi_dump printed: a frame, a colon and the message in hex on each line. */
    std::vector<Bytes> dumpedMessages (const juce::File& output)
    {
        std::vector<Bytes> messages;

        for (const auto& line : juce::StringArray::fromLines (output.loadFileAsString()))
            if (auto bytes = hexBytes (line.fromFirstOccurrenceOf (":", false, false)); ! bytes.empty())
                messages.push_back (bytes);

        return messages;
    }

    /** The simulator's log: one message per line, in hex. */
    std::vector<Bytes> loggedMessages (const juce::File& log)
    {
        std::vector<Bytes> messages;

        for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
            if (auto bytes = hexBytes (line); ! bytes.empty())
                messages.push_back (bytes);

        return messages;
    }

    std::vector<Bytes> withoutActiveSensing (std::vector<Bytes> messages)
    {
        messages.erase (std::remove (messages.begin(), messages.end(), Bytes { 0xFE }), messages.end());
        return messages;
    }

    /** A bank file of the simulator's: distinct (slot) in the first numSlots slots. */
    bool writeBankFile (const juce::File& file, int numSlots)
    {
        juce::MemoryOutputStream bytes;

        for (int slot = 0; slot < numSlots; ++slot)
        {
            const auto dump = programDump (slot / 99, slot % 99, LossyLinkCases::distinct (slot));
            bytes.write (dump.data(), dump.size());
        }

        return file.replaceWithData (bytes.getData(), bytes.getDataSize());
    }

    /** The four controllers that select an NRPN and set its value, on channel 1. */
    std::vector<Bytes> nrpnBytes (int number, int value)
    {
        return { { 0xB0, 0x63, (juce::uint8) (number >> 7) }, { 0xB0, 0x62, (juce::uint8) (number & 0x7F) },
                 { 0xB0, 0x06, (juce::uint8) (value >> 7) },  { 0xB0, 0x26, (juce::uint8) (value & 0x7F) } };
    }

}

/** The device controller on the running JACK server, with the simulator program at the other end. */
class JackLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! service.isServerRunning())
            GTEST_SKIP() << JackRig::noServer;
    }

    /** Writes a port file naming the simulator's ports, as if chosen in an earlier session. */
    void rememberSimulator()
    {
        folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
    }

    /** Time enough for n request-and-dump round trips, each a few periods of even a slow server. */
    static int roundTripsMs (int n) { return 30000 + n * 200; }

    ScopedDataFolder folder;
    SystemStandIn system;
    JackMidiService service { &system };
};

TEST_F (JackLink, ListsTheSimulatorAfterTheSystemsPortsAndConnectsAtStart)
{
    JackRig::SimulatorProcess simulator (service, {});
    ASSERT_TRUE (simulator.isRunning());

    for (const bool isInput : { true, false })
    {
        const auto devices = isInput ? service.getInputDevices() : service.getOutputDevices();
        const auto names = namesOf (devices);
        ASSERT_GT (devices.size(), 1);
        EXPECT_EQ (names[0], "System MIDI");
        EXPECT_TRUE (names.contains (isInput ? JackRig::simulatorSends() : JackRig::simulatorReceives()));
        EXPECT_FALSE (names.contains (service.getOwnPortName (true)));
        EXPECT_FALSE (names.contains (service.getOwnPortName (false)));

        for (int i = 1; i < devices.size(); ++i)
            EXPECT_EQ (devices[i].identifier, jackIdentifier (devices[i].name));
    }

    rememberSimulator();
    MidiCntrState controller { service, folder.path() };
    ASSERT_TRUE (controller.getPorts().isOpen (true));
    ASSERT_TRUE (controller.getPorts().isOpen (false));

    EventLog events (controller);
    controller.requestGlobals();
    ASSERT_TRUE (events.waitFor (DeviceEvent::online(), 10000));

    VirtualMidiService unused;
    InstrumentSimulator newInstrument (unused);
    for (int k = 0; k < InstrumentSimulator::numGlobals; ++k)
        EXPECT_EQ (controller.getGlobal (k), newInstrument.globalValue (k)) << "global " << k;
}

TEST_F (JackLink, AMessageSentAsSoonAsAPortOpensArrives)
{
    // A new connection reaches the server's graph only at the start of a
    // period; a message written before that would be lost.
    juce::TemporaryFile simulatorLog (".txt");
    JackRig::SimulatorProcess simulator (service, { "--log", simulatorLog.getFile().getFullPathName() });
    ASSERT_TRUE (simulator.isRunning());

    for (int i = 0; i < 15; ++i)
    {
        auto output = service.openOutput (jackIdentifier (JackRig::simulatorReceives()));
        ASSERT_NE (output, nullptr);
        output->sendMessageNow (juce::MidiMessage::controllerEvent (1, 20, i));
        ASSERT_TRUE (JackRig::waitFor ([&] { return (int) loggedMessages (simulatorLog.getFile()).size() > i; }, 5000)) << i;
    }
}

TEST_F (JackLink, WhatArrivesBetweenConnectingAndStartingAnInputIsDelivered)
{
    // A period the server misses (an XRun) loses what the clients wrote in it: that is
    // the transport's loss, which the protocol above survives, not this port's. So the
    // case is tried again until one try ran without an XRun; a port that loses what
    // arrives before its start fails every try.
    constexpr int maxTries = 5;

    for (int attempt = 1;; ++attempt)
    {
        // A client of the test's own plays the instrument's part: it writes as soon
        // as our input is connected to it, before the input is started.
        auto sender = JackMidiClient::open (JackLibrary::getShared(), { "Tonvex test sender", {}, false });
        ASSERT_NE (sender, nullptr);
        JackMidiOutputPort senderOutput (sender, nullptr);
        senderOutput.startBackgroundThread();

        MidiRecorder recorder;
        auto input = service.openInput (jackIdentifier (sender->getPortName (false)), &recorder);
        ASSERT_NE (input, nullptr);

        const Bytes first { 0xb0, 99, 3 }, second { 0xb0, 98, 4 }, afterStart { 0xb0, 6, 5 };
        senderOutput.sendMessageNow (juce::MidiMessage (first.data(), (int) first.size()));
        senderOutput.sendMessageNow (juce::MidiMessage (second.data(), (int) second.size()));

        // Several periods pass before the owner gets round to starting the input.
        juce::Thread::sleep (200);
        input->start();
        senderOutput.sendMessageNow (juce::MidiMessage (afterStart.data(), (int) afterStart.size()));
        recorder.waitForMessages (3, 5000);
        const std::vector<Bytes> expected { first, second, afterStart };

        if (recorder.messages() != expected && sender->getNumXRuns() > 0 && attempt < maxTries)
            continue;

        EXPECT_EQ (recorder.messages(), expected) << sender->getNumXRuns() << " XRuns in the last of " << attempt << " tries";
        break;
    }
}

TEST (JackInstances, EachPluginInstanceHasAJackClientAndPortsOfItsOwn)
{
    SystemStandIn system;
    JackMidiService probe { &system };

    if (! probe.isServerRunning())
        GTEST_SKIP() << JackRig::noServer;

    const auto before = namesOf (probe.getInputDevices());

    // Two instances in one host, each with the devices it makes for itself.
    TonvexAudioProcessor first, second;
    first.getController().getPorts().currentDevices (true);
    second.getController().getPorts().currentDevices (true);
    const auto seenByFirst = namesOf (first.getController().getPorts().currentDevices (true));
    const auto seenBySecond = namesOf (second.getController().getPorts().currentDevices (true));

    juce::StringArray added;
    for (const auto& name : namesOf (probe.getInputDevices()))
        if (! before.contains (name))
            added.add (name);

    // Two output ports appeared, of two clients named so that a user can tell them apart.
    ASSERT_EQ (added.size(), 2) << added.joinIntoString (", ");
    for (const auto& name : added)
    {
        EXPECT_TRUE (name.startsWith (JackMidiService::clientName)) << name;
        EXPECT_TRUE (name.endsWith (":MIDI Out")) << name;
    }
    EXPECT_NE (added[0].upToFirstOccurrenceOf (":", false, false), added[1].upToFirstOccurrenceOf (":", false, false));

    // Each instance lists the other's port, never its own.
    EXPECT_EQ (seenByFirst.contains (added[0]) + seenByFirst.contains (added[1]), 1);
    EXPECT_EQ (seenBySecond.contains (added[0]) + seenBySecond.contains (added[1]), 1);
    for (const auto& name : added)
        EXPECT_NE (seenByFirst.contains (name), seenBySecond.contains (name)) << name;
}

TEST_F (JackLink, AllEightBanksArriveByteForByte)
{
    juce::TemporaryFile bankFile (".syx");
    ASSERT_TRUE (writeBankFile (bankFile.getFile(), 8 * 99));

    JackRig::SimulatorProcess simulator (service, { "--banks", bankFile.getFile().getFullPathName() });
    ASSERT_TRUE (simulator.isRunning());
    rememberSimulator();
    MidiCntrState controller { service, folder.path() };
    EventLog events (controller);

    for (const auto [operation, firstBank] : { std::pair { MidiCntrState::allUserBanks, 0 },
                                               std::pair { MidiCntrState::allFactoryBanks, 4 } })
    {
        controller.startBankReception (operation, firstBank);
        ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), roundTripsMs (4 * 99)));
        controller.endBankReception();
        EXPECT_EQ (count (events.codes, DeviceEvent::Kind::transferStep), 4 * 99);
        events.codes.clear();
    }

    for (int slot = 0; slot < 8 * 99; ++slot)
        ASSERT_EQ (controller.getBank (slot / 99).slotRecord (slot % 99), distinct (slot)) << "slot " << slot;
}

/** The table of lossy-link cases over JACK: the simulator program drops, repeats or holds
    back some of what it sends, on top of whatever the server itself loses. */
class JackLinkUnderLoss : public ::testing::TestWithParam<LossyLinkCases::Case>
{
protected:
    void SetUp() override
    {
        if (! service.isServerRunning())
            GTEST_SKIP() << JackRig::noServer;
    }

    ScopedDataFolder folder;
    SystemStandIn system;
    JackMidiService service { &system };
};

TEST_P (JackLinkUnderLoss, EverythingAskedForArrivesOnce)
{
    const auto& c = GetParam();
    juce::TemporaryFile bankFile (".syx");
    ASSERT_TRUE (writeBankFile (bankFile.getFile(), LossyLinkCases::numUserSlots));

    auto options = c.options();
    options.addArray ({ "--banks", bankFile.getFile().getFullPathName() });
    JackRig::SimulatorProcess simulator (service, options, true);
    ASSERT_TRUE (simulator.isRunning());

    folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
    {
        MidiCntrState controller { service, folder.path() };
        LossyLinkCases::run (controller, c);
    }

    // The case did meet the faults it is about (the program says so as they happen).
    ASSERT_TRUE (simulator.kill());
    EXPECT_TRUE (simulator.getProcess().readAllProcessOutput().contains ("lossy link: ")) << "no fault happened";
}

INSTANTIATE_TEST_SUITE_P (, JackLinkUnderLoss, ::testing::ValuesIn (LossyLinkCases::table()),
                          [] (const auto& test) { return LossyLinkCases::nameOf (test.param); });

TEST_F (JackLink, TheSimulatorTakesItsBanksFromALibraryFileAndCanStaySilent)
{
    juce::TemporaryFile library (".p12l");
    const auto bytes = ProgramFiles::libraryFileBytes ({ distinct (1), distinct (2), distinct (3) });
    ASSERT_TRUE (library.getFile().replaceWithData (bytes.getData(), bytes.getSize()));

    for (const bool silent : { false, true })
    {
        SCOPED_TRACE (silent ? "silent" : "answering");
        auto options = juce::StringArray { "--banks", library.getFile().getFullPathName() };
        if (silent)
            options.add ("--silent");

        JackRig::SimulatorProcess simulator (service, options);
        ASSERT_TRUE (simulator.isRunning());
        ScopedDataFolder freshStore;
        freshStore.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
        MidiCntrState controller { service, freshStore.path() };
        EventLog events (controller);

        controller.sendRequest (MidiCntrState::programDumpRequest, 0, 2);
        controller.requestGlobals();
        EXPECT_EQ (events.waitFor (DeviceEvent::online(), silent ? 500 : 10000), ! silent);
        EXPECT_EQ (controller.getBank (0).slotRecord (2) == distinct (3), ! silent);
    }
}

TEST_F (JackLink, AnEditsNrpnBytesAreWhatJackMidiDumpSees)
{
    const auto dumpTool = JackRig::onPath ("jack_midi_dump");
    if (! dumpTool.existsAsFile())
        GTEST_SKIP() << "jack_midi_dump is not installed (Debian package jackd2)";

    juce::TemporaryFile simulatorLog (".txt"), dumpLog (".txt");
    JackRig::SimulatorProcess simulator (service, { "--log", simulatorLog.getFile().getFullPathName() });
    ASSERT_TRUE (simulator.isRunning());

    const juce::String watcher = "tonvex-nrpn-watch";
    JackRig::ScopedChild dump;
    ASSERT_TRUE (dump.process.start (juce::StringArray { "sh", "-c", "exec \"$0\" \"$1\" > \"$2\"", dumpTool.getFullPathName(),
                                                 watcher, dumpLog.getFile().getFullPathName() }, 0));
    ASSERT_TRUE (JackRig::waitFor ([&] { return JackRig::lists (service, false, watcher + ":input"); }, 10000));

    rememberSimulator();
    MidiCntrState controller { service, folder.path() };

    // The watcher listens to the port that carries the controller's output to the
    // simulator (the client's first), connected by JACK's own tool. It shows its
    // port a moment before it runs, and JACK connects only running clients:
    // active sensing goes out until the watcher prints it.
    const auto connectTool = JackRig::onPath ("jack_connect");
    ASSERT_TRUE (connectTool.existsAsFile());
    ASSERT_TRUE (JackRig::waitFor ([&] { juce::ChildProcess connect;
                                         return connect.start (juce::StringArray { connectTool.getFullPathName(), service.getOwnPortName (false),
                                                                                   watcher + ":input" }, 0)
                                             && connect.waitForProcessToFinish (5000) && connect.getExitCode() == 0; }, 10000));
    const juce::uint8 activeSensing[] = { 0xFE };
    ASSERT_TRUE (JackRig::waitFor ([&] { controller.getPorts().queueMessage (activeSensing, 1, juce::Time::getMillisecondCounterHiRes());
                                         juce::Thread::sleep (20);
                                         return ! dumpedMessages (dumpLog.getFile()).empty(); }, 10000));

    const int number = controller.getTable().nrpnOf (96);
    controller.sendParameterNrpn (96, 200, 0);
    controller.sendParameterNrpn (96, 201, 0);

    auto expected = nrpnBytes (number, 200);
    expected.push_back ({ 0xB0, 0x26, 201 & 0x7F });

    const auto dumped = [&] { return withoutActiveSensing (dumpedMessages (dumpLog.getFile())); };
    const auto logged = [&] { return withoutActiveSensing (loggedMessages (simulatorLog.getFile())); };

    EXPECT_TRUE (JackRig::waitFor ([&] { return dumped().size() >= expected.size(); }, 10000));
    EXPECT_EQ (dumped(), expected);

    EXPECT_TRUE (JackRig::waitFor ([&] { return logged().size() >= expected.size(); }, 10000));
    EXPECT_EQ (logged(), expected);
}

TEST_F (JackLink, ALongSysExPassesWholeBothWaysEvenWhenItArrivesInPieces)
{
    // A paced simulator hands its dumps to JACK in the small pieces a cable
    // delivers, as a bridged MIDI interface does.
    juce::TemporaryFile simulatorLog (".txt");
    JackRig::SimulatorProcess simulator (service, { "--paced", "--log", simulatorLog.getFile().getFullPathName() });
    ASSERT_TRUE (simulator.isRunning());
    rememberSimulator();
    MidiCntrState controller { service, folder.path() };

    const auto dump = programDump (2, 7, distinct (4242));
    controller.getPorts().sendSysEx (juce::MemoryBlock (dump.data(), dump.size()));

    // Written to the port in 256-byte pieces, it reached the simulator as one message.
    ASSERT_TRUE (JackRig::waitFor ([&] { return ! loggedMessages (simulatorLog.getFile()).empty(); }, 10000));
    EXPECT_EQ (loggedMessages (simulatorLog.getFile()), std::vector<Bytes> { dump });

    controller.sendRequest (MidiCntrState::programDumpRequest, 2, 7);
    ASSERT_TRUE (waitUntil ([&] { return controller.getBank (2).slotRecord (7) == distinct (4242); }, 10000));
}

TEST_F (JackLink, TheSimulatorKilledMidReceptionLeavesThePluginWorking)
{
    auto simulator = std::make_unique<JackRig::SimulatorProcess> (service, juce::StringArray { "--paced" });
    ASSERT_TRUE (simulator->isRunning());
    rememberSimulator();
    MidiCntrState controller { service, folder.path() };
    EventLog events (controller);

    MidiRecorder recorder;
    auto input = service.openInput (jackIdentifier (JackRig::simulatorSends()), &recorder);
    auto output = service.openOutput (jackIdentifier (JackRig::simulatorReceives()));
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);

    using LinkState = MIDI_PORTS_Control::LinkState;
    EXPECT_EQ (controller.getPorts().linkState (true), LinkState::open);
    EXPECT_EQ (controller.getPorts().linkState (false), LinkState::open);

    controller.startBankReception (MidiCntrState::allUserBanks, 0);
    ASSERT_TRUE (waitUntil ([&] { return count (events.update(), DeviceEvent::Kind::transferStep) >= 3; }, 30000));
    ASSERT_TRUE (simulator->kill());

    // The ports whose far end has gone are closed for good, and the port controller says so.
    EXPECT_TRUE (waitUntil ([&] { return ! dynamic_cast<JackMidiInputPort&> (*input).isUsable()
                                      && ! dynamic_cast<JackMidiOutputPort&> (*output).isUsable(); }, 5000));
    EXPECT_TRUE (waitUntil ([&] { return controller.getPorts().linkState (true) == LinkState::lost
                                      && controller.getPorts().linkState (false) == LinkState::lost; }, 5000));

    // The reception asks again for the dump that never comes, then says it is missing and ends.
    ASSERT_TRUE (events.waitFor (DeviceEvent::transferEnd(), 60000));
    EXPECT_EQ (count (events.codes, DeviceEvent::Kind::transferMissing), 1);
    EXPECT_FALSE (controller.isReceivingBanks());
    controller.endBankReception();

    // Sending into the void is harmless, and the probe stays off-line.
    controller.sendParameterNrpn (96, 17, 0);
    controller.requestGlobals();
    EXPECT_FALSE (events.waitFor (DeviceEvent::online(), 300));

    // A simulator that comes back is reached again by choosing its ports.
    simulator = std::make_unique<JackRig::SimulatorProcess> (service, juce::StringArray());
    ASSERT_TRUE (simulator->isRunning());
    controller.selectInputPort (controller.findPortByName (true, JackRig::simulatorSends()));
    controller.selectOutputPort (controller.findPortByName (false, JackRig::simulatorReceives()));
    controller.requestGlobals();
    EXPECT_TRUE (events.waitFor (DeviceEvent::online(), 10000));
    EXPECT_EQ (controller.getPorts().linkState (true), LinkState::open);
    EXPECT_EQ (controller.getPorts().linkState (false), LinkState::open);
}
