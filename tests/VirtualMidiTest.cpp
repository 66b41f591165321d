/*
 * Tests for the virtual MIDI devices, run against the service's device lists, its output ports'
 * timed queue and its input ports' byte assembly. Each fixture test registers one output whose
 * connection writes into a byte recorder and one input fed straight from a source. Outputs are
 * checked for the order, timing and size of the writes that reach the far end. Inputs are checked
 * for the messages a MidiRecorder receives. The last two tests swap or close ports while another
 * thread keeps writing, and they pass if nothing crashes and no write is split.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "MidiRecorder.h"
#include "device/PluginMidiServices.h"
#include "device/midi/SystemMidiService.h"
#include "device/midi/VirtualMidiConnection.h"
#include "device/midi/VirtualMidiOutput.h"
#include "device/midi/VirtualMidiService.h"
#include "device/midi/VirtualMidiSource.h"

namespace
{
    using Bytes = std::vector<juce::uint8>;

    /** Keeps each write that reaches the far end of an output device, with its time. */
    class ByteRecorder : public VirtualMidiSink
    {
    public:
        // One write exactly as the far end received it, stamped on arrival with the
        // high-resolution millisecond counter so tests can compare it with the time they asked
        // for.
        struct Write
        {
            Bytes bytes;
            double ms;
        };

        // Copies the bytes and stamps them inside the lock, then wakes waiters after the lock is
        // released so they do not block on it again.
        void receiveMidiBytes (const juce::uint8* data, int size) override
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                writes.push_back ({ Bytes (data, data + size), juce::Time::getMillisecondCounterHiRes() });
            }

            changed.notify_all();
        }

        std::vector<Write> all() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return writes;
        }

        // Counts all writes since construction, not only new ones; the predicate form ignores
        // spurious wakeups, and the result is false when the timeout passes first.
        bool waitForWrites (size_t n, int timeoutMs = 5000) const
        {
            std::unique_lock<std::mutex> guard (lock);
            return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return writes.size() >= n; });
        }

    private:
        // Mutable so that the const readers all() and waitForWrites() can lock and wait.
        mutable std::mutex lock;
        mutable std::condition_variable changed;
        std::vector<Write> writes;
    };

    /** A stand-in for the system's devices, which this machine does not have. */
    class FakeSystemService : public MidiDeviceService
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getInputDevices() override    { return { juce::MidiDeviceInfo ("Desk In", "sys-in") }; }
        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override   { return { juce::MidiDeviceInfo ("Desk Out", "sys-out") }; }

        // Records the asked-for id and opens nothing, so a test can tell exactly which ids the
        // virtual service passed on to it.
        std::unique_ptr<MidiInputPort> openInput (const juce::String& id, juce::MidiInputCallback*) override
        {
            askedFor.add (id);
            return {};
        }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& id) override
        {
            askedFor.add (id);
            return {};
        }

        juce::StringArray askedFor;
    };

    juce::MidiMessage note (int n)   { return juce::MidiMessage::noteOn (1, n, (juce::uint8) 100); }

    Bytes noteBytes (int n)          { return { 0x90, (juce::uint8) n, 100 }; }

    // Builds a SysEx of the given total length: F0 first, F7 last, and data bytes i & 0x7f in
    // between, which keeps every data byte below 0x80. For example, sysEx (600) gives bytes[1] ==
    // 1 and bytes[128] == 0. The tests only call it with lengths of 600 and 1178.
    Bytes sysEx (int size)
    {
        Bytes bytes ((size_t) size);

        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            bytes[i] = (juce::uint8) (i & 0x7f);

        bytes.front() = 0xf0;
        bytes.back() = 0xf7;
        return bytes;
    }

    double now()   { return juce::Time::getMillisecondCounterHiRes(); }
}

//==============================================================================
class VirtualMidiTest : public ::testing::Test
{
protected:
    // Both devices use the same name; the tests rely on the returned identifiers, never on the
    // names.
    void SetUp() override
    {
        outputId = service.addOutputDevice ("Cable", connection);
        inputId = service.addInputDevice ("Cable", source);
    }

    std::unique_ptr<MidiOutputPort> openOutput()   { return service.openOutput (outputId); }

    // Starts the port straight away, because an input drops whatever the source writes before
    // start() (see InputDeliversOnItsOwnThreadOnlyWhileStarted).
    std::unique_ptr<MidiInputPort> openStartedInput (MidiRecorder& recorder)
    {
        auto port = service.openInput (inputId, &recorder);
        port->start();
        return port;
    }

    // Declared before connection and source, so it is destroyed after them; the connection holds a
    // reference to it.
    ByteRecorder far;
    std::shared_ptr<VirtualMidiConnection> connection = std::make_shared<VirtualMidiConnection> (far);
    std::shared_ptr<VirtualMidiSource> source = std::make_shared<VirtualMidiSource>();
    VirtualMidiService service;
    juce::String outputId, inputId;
};

//==============================================================================
TEST (VirtualMidiServiceLists, VirtualDevicesFollowTheOtherServicesAndOpenByIdentifier)
{
    // The fake system devices come first in each list, and the virtual ones follow in the order
    // they were added. Two outputs with the same name still get different identifiers.
    FakeSystemService system;
    VirtualMidiService service (&system);
    ByteRecorder far;
    const auto outA = service.addOutputDevice ("Same Name", std::make_shared<VirtualMidiConnection> (far));
    const auto outB = service.addOutputDevice ("Same Name", std::make_shared<VirtualMidiConnection> (far));
    const auto in = service.addInputDevice ("Same Name", std::make_shared<VirtualMidiSource>());

    const auto outputs = service.getOutputDevices();
    ASSERT_EQ (outputs.size(), 3);
    EXPECT_EQ (outputs[0].name, "Desk Out");
    EXPECT_EQ (outputs[1].identifier, outA);
    EXPECT_EQ (outputs[2].identifier, outB);
    EXPECT_NE (outA, outB);

    const auto inputs = service.getInputDevices();
    ASSERT_EQ (inputs.size(), 2);
    EXPECT_EQ (inputs[0].name, "Desk In");
    EXPECT_EQ (inputs[1].identifier, in);
    EXPECT_NE (in, outA);

    EXPECT_NE (service.openOutput (outB), nullptr);
    EXPECT_EQ (service.openOutput ("sys-out"), nullptr);
    EXPECT_EQ (service.openInput ("nothing", nullptr), nullptr);
    // Only the system id reached the fake; the virtual id outB and the unknown id "nothing" were
    // both resolved without asking it.
    EXPECT_EQ (system.askedFor, juce::StringArray ("sys-out"));

    // A removed device leaves the list, and its identifier no longer opens anything.
    service.removeDevice (outA);
    EXPECT_EQ (service.getOutputDevices().size(), 2);
    EXPECT_EQ (service.openOutput (outA), nullptr);
}

TEST (VirtualMidiServiceLists, SystemServiceWithoutHardwareOpensNothing)
{
    // The list calls only need to return; no test here depends on what they contain.
    SystemMidiService system;
    system.getInputDevices();
    system.getOutputDevices();

    MidiRecorder recorder;
    EXPECT_EQ (system.openInput ("no such device", &recorder), nullptr);
    EXPECT_EQ (system.openOutput ("no such device"), nullptr);
    EXPECT_EQ (system.openOutput ({}), nullptr);
}

// Each instance builds its own service, and the last input and last output carry the same name but
// different identifiers.
TEST (VirtualMidiServiceLists, EachInstancesServicesEndWithASimulatorOfTheirOwn)
{
    PluginMidiServices first, second;

    for (auto* services : { &first, &second })
    {
        auto& service = services->getService();

        for (const auto& devices : { service.getInputDevices(), service.getOutputDevices() })
        {
            ASSERT_FALSE (devices.isEmpty());
            EXPECT_EQ (devices.getLast().name, "Prophet 12 Simulator");
        }

        EXPECT_NE (service.getInputDevices().getLast().identifier, service.getOutputDevices().getLast().identifier);
    }
}

//==============================================================================
TEST_F (VirtualMidiTest, BlockEventsGoOutInTimeOrderAtTheirSampleTimes)
{
    // Without the background thread nothing is sent from the queue;
    // ClearingAndStoppingDropWhatIsQueued relies on this.
    auto out = openOutput();
    out->startBackgroundThread();

    // 1000 samples a second: a sample position is a millisecond offset.
    juce::MidiBuffer block;
    block.addEvent (note (3), 120);
    block.addEvent (note (1), 0);
    block.addEvent (note (2), 60);
    block.addEvent (note (4), 120);   // same time as note 3: stays behind it

    juce::MidiBuffer earlier;
    earlier.addEvent (note (5), 30);

    // Starting 20 ms ahead keeps even the offset-0 note from being due before both blocks are
    // queued, so note 5 from the second block can still land between notes 1 and 2.
    const auto start = now() + 20.0;
    out->sendBlockOfMessages (block, start, 1000.0);
    out->sendBlockOfMessages (earlier, start, 1000.0);

    ASSERT_TRUE (far.waitForWrites (5));
    const auto writes = far.all();
    const std::vector<std::pair<int, double>> expected { { 1, 0.0 }, { 5, 30.0 }, { 2, 60.0 }, { 3, 120.0 }, { 4, 120.0 } };

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (writes[i].bytes, noteBytes (expected[i].first)) << "write " << i;
        // Only a lower bound is checked, since the thread may send late but must never send early.
        EXPECT_GE (writes[i].ms, start + expected[i].second) << "write " << i << " went out early";
    }
}

TEST_F (VirtualMidiTest, SampleRateScalesTheOffsetsAndLateEventsStillGoOut)
{
    auto out = openOutput();
    out->startBackgroundThread();

    juce::MidiBuffer block;
    // At 44100 Hz, sample 4410 is 4410 / 44100 s = 100 ms after start.
    block.addEvent (note (1), 4410);   // 100 ms at 44.1 kHz
    const auto start = now();
    out->sendBlockOfMessages (block, start, 44100.0);

    juce::MidiBuffer late;
    late.addEvent (note (2), 0);
    // This block's time is already a second in the past, so it goes out at once, ahead of note 1,
    // which is still 100 ms away.
    out->sendBlockOfMessages (late, start - 1000.0, 44100.0);

    ASSERT_TRUE (far.waitForWrites (2));
    const auto writes = far.all();
    EXPECT_EQ (writes[0].bytes, noteBytes (2));
    EXPECT_EQ (writes[1].bytes, noteBytes (1));
    EXPECT_GE (writes[1].ms, start + 100.0);
}

TEST_F (VirtualMidiTest, ClearingAndStoppingDropWhatIsQueued)
{
    auto out = openOutput();
    out->startBackgroundThread();
    // The pending count is read through the concrete VirtualMidiOutput.
    auto* virtualOut = dynamic_cast<VirtualMidiOutput*> (out.get());
    ASSERT_NE (virtualOut, nullptr);

    juce::MidiBuffer far_future;
    far_future.addEvent (note (1), 0);
    // One minute ahead keeps the note queued for the whole test.
    out->sendBlockOfMessages (far_future, now() + 60000.0, 1000.0);
    EXPECT_EQ (virtualOut->getNumPendingMessages(), 1);
    out->clearAllPendingMessages();
    EXPECT_EQ (virtualOut->getNumPendingMessages(), 0);

    out->sendBlockOfMessages (far_future, now() + 60000.0, 1000.0);
    // Stopping the thread drops the queued note, just as clearing did.
    out->stopBackgroundThread();
    EXPECT_EQ (virtualOut->getNumPendingMessages(), 0);

    // Queued while stopped: waits for the thread, whatever its time.
    juce::MidiBuffer due;
    due.addEvent (note (2), 0);
    // The note is due now, yet it stays pending and nothing reaches the far end until the thread
    // starts.
    out->sendBlockOfMessages (due, now(), 1000.0);
    EXPECT_EQ (virtualOut->getNumPendingMessages(), 1);
    EXPECT_TRUE (far.all().empty());

    out->startBackgroundThread();
    ASSERT_TRUE (far.waitForWrites (1));
    EXPECT_EQ (far.all().front().bytes, noteBytes (2));
    // Exactly one write: the cleared and the dropped far-future notes never come back.
    EXPECT_EQ (far.all().size(), 1u);
}

TEST_F (VirtualMidiTest, SendMessageNowWritesRawBytesAtOnceWithoutTheThread)
{
    auto out = openOutput();

    // The long-SysEx path: the thread is stopped and the message goes in
    // 256-byte pieces, none of which is a message on its own.
    const auto whole = sysEx (600);

    // 600 bytes go out as pieces of 256, 256 and 88 bytes. Each piece is written before
    // sendMessageNow returns, so far.all() holds all three pieces without any waiting.
    for (size_t at = 0; at < whole.size(); at += 256)
    {
        const auto size = std::min<size_t> (256, whole.size() - at);
        out->sendMessageNow (juce::MidiMessage (whole.data() + at, (int) size));
    }

    const auto writes = far.all();
    ASSERT_EQ (writes.size(), 3u);
    Bytes joined;

    for (const auto& w : writes)
        joined.insert (joined.end(), w.bytes.begin(), w.bytes.end());

    EXPECT_EQ (joined, whole);
    EXPECT_EQ (writes[2].bytes.size(), 88u);
}

//==============================================================================
TEST_F (VirtualMidiTest, ByteStreamIsAssembledAsSystemInputsDo)
{
    struct Case
    {
        const char* name;
        std::vector<Bytes> writes;
        std::vector<std::pair<bool, Bytes>> expected;   // (partial, bytes)
    };

    // running status: the second pair reuses 0x90. A SysEx split over two writes comes first as a
    // partial message, then whole. A clock byte inside a SysEx is delivered first and removed from
    // the SysEx. A SysEx cut by a status byte in a later write stays partial and is never
    // completed; one cut in the same write is not delivered at all.
    const std::vector<Case> cases
    {
        { "running status", { { 0x90, 0x3c, 0x40, 0x3e, 0x41 } },
          { { false, { 0x90, 0x3c, 0x40 } }, { false, { 0x90, 0x3e, 0x41 } } } },
        { "SysEx split across packets", { { 0xf0, 0x01, 0x2b }, { 0x0e, 0xf7 } },
          { { true, { 0xf0, 0x01, 0x2b } }, { false, { 0xf0, 0x01, 0x2b, 0x0e, 0xf7 } } } },
        { "clock inside a SysEx", { { 0xf0, 0x01, 0xf8, 0x02, 0xf7 } },
          { { false, { 0xf8 } }, { false, { 0xf0, 0x01, 0x02, 0xf7 } } } },
        { "missing F7, cut in a later packet", { { 0xf0, 0x01, 0x02 }, { 0x90, 0x3c, 0x40 } },
          { { true, { 0xf0, 0x01, 0x02 } }, { false, { 0x90, 0x3c, 0x40 } } } },
        { "missing F7, cut in the same packet", { { 0xf0, 0x01, 0x02, 0xb0, 0x07, 0x64 } },
          { { false, { 0xb0, 0x07, 0x64 } } } },
        { "empty SysEx", { { 0xf0, 0xf7 } }, { { false, { 0xf0, 0xf7 } } } },
    };

    for (const auto& c : cases)
    {
        MidiRecorder recorder;
        // The port is opened anew for each case and closed when the iteration ends, so no
        // unfinished SysEx carries over into the next case.
        auto in = openStartedInput (recorder);

        for (const auto& w : c.writes)
            source->write (w.data(), (int) w.size());

        // 0xFC is a single-byte real-time message. Once it arrives, every earlier byte has been
        // handled, and it is then removed with pop_back.
        const Bytes marker { 0xfc };
        source->write (marker.data(), 1);
        ASSERT_TRUE (recorder.waitForMessage (marker)) << c.name;

        auto events = recorder.events();
        events.pop_back();
        ASSERT_EQ (events.size(), c.expected.size()) << c.name;

        for (size_t i = 0; i < events.size(); ++i)
        {
            EXPECT_EQ (events[i].partial, c.expected[i].first) << c.name << ", event " << i;
            EXPECT_EQ (events[i].bytes, c.expected[i].second) << c.name << ", event " << i;
        }
    }
}

// Bytes written before start() or while stopped are discarded, not held back. Only notes 2 and 4
// arrive, on a thread other than the test's, with no source attached.
TEST_F (VirtualMidiTest, InputDeliversOnItsOwnThreadOnlyWhileStarted)
{
    MidiRecorder recorder;
    auto in = service.openInput (inputId, &recorder);
    const auto dropped = noteBytes (1), kept = noteBytes (2), afterStop = noteBytes (3), last = noteBytes (4);

    source->write (dropped.data(), 3);
    in->start();
    source->write (kept.data(), 3);
    ASSERT_TRUE (recorder.waitForMessage (kept));

    in->stop();
    source->write (afterStop.data(), 3);
    in->start();
    source->write (last.data(), 3);
    ASSERT_TRUE (recorder.waitForMessage (last));

    const auto events = recorder.events();
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].bytes, kept);
    EXPECT_NE (events[0].thread, std::this_thread::get_id());
    EXPECT_EQ (events[0].source, nullptr);
}

TEST_F (VirtualMidiTest, OutputReachesInputThroughAChainOfDevices)
{
    // A loop-back: what the output writes is fed to the input, as when the
    // plug-in talks to itself through a cable.
    struct Loop : VirtualMidiSink
    {
        // The sink writes everything it gets straight into the source, so the output's writes go
        // through the same assembly as any other input bytes.
        explicit Loop (VirtualMidiSource& s) : target (s) {}
        void receiveMidiBytes (const juce::uint8* d, int n) override   { target.write (d, n); }
        VirtualMidiSource& target;
    } loop (*source);

    const auto loopId = service.addOutputDevice ("Loop", std::make_shared<VirtualMidiConnection> (loop));
    MidiRecorder recorder;
    auto in = openStartedInput (recorder);
    auto out = service.openOutput (loopId);

    const auto whole = sysEx (600);

    for (size_t at = 0; at < whole.size(); at += 256)
        out->sendMessageNow (juce::MidiMessage (whole.data() + at, (int) std::min<size_t> (256, whole.size() - at)));

    // The three pieces, none a message alone, come out at the input as one whole SysEx.
    ASSERT_TRUE (recorder.waitForMessages (1));
    EXPECT_EQ (recorder.messages().front(), whole);
}

TEST_F (VirtualMidiTest, PacedCableDeliversALongSysExInPiecesNoSoonerThanItsWireTime)
{
    // Pacing spreads the bytes over time, so the input sees several partial messages before the
    // whole one.
    source->setMicrosecondsPerByte (VirtualMidiSource::dinCableMicrosecondsPerByte);
    MidiRecorder recorder;
    auto in = openStartedInput (recorder);

    const auto dump = sysEx (1178);
    const auto written = now();
    source->write (dump.data(), (int) dump.size());

    ASSERT_TRUE (recorder.waitForMessages (1));
    const auto arrived = now();
    const auto events = recorder.events();

    EXPECT_EQ (events.back().bytes, dump);
    EXPECT_GT (events.size(), 2u) << "a paced SysEx arrives in several packets";
    // 1178 bytes at 0.32 ms each take about 377 ms, a floor on the time to arrival.
    EXPECT_GE (arrived - written, 1178 * 0.32);
}

//==============================================================================
TEST_F (VirtualMidiTest, ReplacingAnOutputWhileAnotherThreadSendsIsSafe)
{
    // The port controller's way: the sending thread takes a counted reference
    // under a short lock, the message thread swaps the port; the old port dies
    // with whichever reference goes last, possibly on the sending thread.
    std::mutex portLock;
    std::shared_ptr<MidiOutputPort> current = openOutput();
    current->startBackgroundThread();
    std::atomic<bool> done { false };

    std::thread sender ([&]
    {
        juce::MidiBuffer block;
        block.addEvent (note (1), 0);
        block.addEvent (note (2), 1);

        while (! done)
        {
            // The reference is copied under the lock and used outside it, so swapping the port
            // never waits for a send to finish.
            std::shared_ptr<MidiOutputPort> port;

            {
                const std::lock_guard<std::mutex> guard (portLock);
                port = current;
            }

            if (port != nullptr)
            {
                port->sendBlockOfMessages (block, now(), 1000.0);
                port->sendMessageNow (note (3));
            }
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        std::shared_ptr<MidiOutputPort> fresh = openOutput();
        fresh->startBackgroundThread();
        const std::lock_guard<std::mutex> guard (portLock);
        // The old port's last reference may be the sender's copy, so it can be destroyed on the
        // sender thread.
        current = std::move (fresh);
    }

    // After this, sends still reach the ports, but nothing is required to arrive at the far end.
    connection->disconnect();   // the instrument goes away while ports still send

    {
        const std::lock_guard<std::mutex> guard (portLock);
        current.reset();
    }

    done = true;
    sender.join();

    for (const auto& w : far.all())
        EXPECT_EQ (w.bytes.size(), 3u) << "writes never tear";
}

TEST_F (VirtualMidiTest, ClosingAnInputWhileTheSourceWritesIsSafe)
{
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        const auto bytes = noteBytes (1);

        while (! done)
            source->write (bytes.data(), 3);
    });

    for (int i = 0; i < 50; ++i)
    {
        MidiRecorder recorder;
        auto in = openStartedInput (recorder);
        // The result is not checked. Each round only has to stop and destroy the port while the
        // writer thread keeps writing.
        recorder.waitForMessages (1, 1000);
        in->stop();
        in.reset();
    }

    done = true;
    writer.join();
}
