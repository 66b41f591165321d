#pragma once

// Shared fixtures for tests of the device controller: a data folder of the
// test's own, the simulated instrument on in-process ports, and a service whose
// output port records exactly what the controller hands it.

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "device/simulator/InstrumentSimulator.h"
#include "device/MidiCntrState.h"
#include "device/midi/VirtualMidiService.h"
#include "device/storage/DataFolder.h"

namespace DeviceRig
{
    /** Polls until the condition holds or the time runs out. */
    inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    /** Raw bytes of a message, for readable comparisons. */
    inline std::vector<juce::uint8> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }

    //==============================================================================
    /** An application-data folder of the test's own, for the test's life: controllers and
        processors made with path() keep their files in its "Merrowfold" folder. */
    struct ScopedDataFolder
    {
        ScopedDataFolder()
        {
            folder.getFile().createDirectory();
        }

        ~ScopedDataFolder()
        {
            folder.getFile().deleteRecursively();
        }

        /** The application-data folder to hand to a controller or processor. */
        juce::File path() const { return folder.getFile(); }

        /** A file of the data folder ("Merrowfold"). */
        juce::File file (const juce::String& name) const { return DataFolder::file (name, path()); }

        /** Writes a file of the data folder. */
        void write (const juce::String& name, const juce::MemoryBlock& bytes) const
        {
            const auto target = file (name);
            target.getParentDirectory().createDirectory();
            target.replaceWithData (bytes.getData(), bytes.getSize());
        }

        juce::MemoryBlock read (const juce::String& name) const
        {
            juce::MemoryBlock bytes;
            file (name).loadFileAsData (bytes);
            return bytes;
        }

        juce::TemporaryFile folder;
    };

    /** The bytes of a port file naming the given input and output. */
    inline juce::MemoryBlock portFileBytes (const juce::String& input, const juce::String& output)
    {
        PortFile file;
        file.settings.set (0, input);
        file.settings.set (1, output);
        return file.toBytes();
    }

    //==============================================================================
    /** The simulated instrument on in-process ports, and a data folder whose port file
        names it (unless `remembered` is false). Controllers and processors are made on
        the rig's service and folder. */
    struct SimulatedRig
    {
        explicit SimulatedRig (bool remembered = true)
        {
            if (remembered)
                folder.write (PortFile::fileName, portFileBytes (InstrumentSimulator::deviceName,
                                                                 InstrumentSimulator::deviceName));
        }

        /** What the simulator received, as raw bytes, from the n-th message on. */
        std::vector<std::vector<juce::uint8>> received (int from = 0) const
        {
            std::vector<std::vector<juce::uint8>> result;
            const auto all = simulator.receivedMessages();

            for (int i = from; i < all.size(); ++i)
                result.push_back (bytesOf (all.getReference (i)));

            return result;
        }

        /** Sends a marker controller after everything the controller queued and waits until the
            simulator received it: afterwards it has received everything sent before. */
        bool flushFrom (MidiCntrState& controller)
        {
            auto& ports = controller.getPorts();
            const int marker = (++markers) % 128;
            ports.flush();
            controller.sendController (3, marker);
            ports.flush();
            return waitUntil ([&]
            {
                const auto all = received();
                return ! all.empty() && all.back().size() == 3 && (all.back()[0] & 0xF0) == 0xB0
                       && all.back()[1] == 3 && all.back()[2] == marker;
            });
        }

        ScopedDataFolder folder;
        VirtualMidiService service;
        InstrumentSimulator simulator { service };
        int markers = 0;
    };

    /** Each data entry in a stream of messages, as (selected NRPN number, value), in wire
        order; before any selection the number is 127 x 128 + 127. */
    inline std::vector<std::pair<int, int>> dataEntries (const std::vector<std::vector<juce::uint8>>& messages)
    {
        std::vector<std::pair<int, int>> entries;
        int msb = 127, lsb = 127, valueMsb = 0;

        for (const auto& m : messages)
        {
            if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
                continue;

            switch (m[1])
            {
                case 99: msb = m[2]; break;
                case 98: lsb = m[2]; break;
                case 6:  valueMsb = m[2]; break;
                case 38: entries.emplace_back (msb * 128 + lsb, valueMsb * 128 + m[2]); break;
                default: break;
            }
        }

        return entries;
    }

    //==============================================================================
    using Events = std::vector<DeviceEvent>;

    /** Every editor event the controller posted since the last take. */
    inline Events takeEvents (MidiCntrState& controller) { return controller.editorEvents().take(); }

    /** Every event the controller posted for the processor since the last take. */
    inline Events takeHostEvents (MidiCntrState& controller) { return controller.hostEvents().take(); }

    inline bool contains (const Events& events, const DeviceEvent& e)
    {
        return std::find (events.begin(), events.end(), e) != events.end();
    }

    inline long count (const Events& events, DeviceEvent::Kind kind)
    {
        return std::count_if (events.begin(), events.end(), [kind] (const DeviceEvent& e) { return e.kind == kind; });
    }

    /** Collects the controller's editor events as they are posted. */
    struct EventLog
    {
        explicit EventLog (MidiCntrState& c) : controller (c) { takeEvents (controller); }

        /** Every event posted since the last call, appended to the log. */
        const Events& update()
        {
            for (const auto& e : takeEvents (controller))
                codes.push_back (e);

            return codes;
        }

        bool contains (const DeviceEvent& e)
        {
            update();
            return DeviceRig::contains (codes, e);
        }

        bool waitFor (const DeviceEvent& e, int timeoutMs = 5000)
        {
            return waitUntil ([&] { return contains (e); }, timeoutMs);
        }

        MidiCntrState& controller;
        Events codes;
    };

    //==============================================================================
    /** One output device whose port records every call the controller makes on it. */
    struct RecordingService : public MidiDeviceService
    {
        struct Call
        {
            enum Kind { block, now, clear, stop, start } kind;
            std::vector<std::vector<juce::uint8>> messages;
            std::vector<int> positions;
            double startMs = 0.0;
        };

        struct Port : public MidiOutputPort
        {
            explicit Port (RecordingService& o) : owner (o) {}

            void sendMessageNow (const juce::MidiMessage& m) override { owner.add ({ Call::now, { bytesOf (m) }, { 0 }, 0.0 }); }
            void clearAllPendingMessages() override                  { owner.add ({ Call::clear, {}, {}, 0.0 }); }
            void startBackgroundThread() override                    { owner.add ({ Call::start, {}, {}, 0.0 }); }
            void stopBackgroundThread() override                     { owner.add ({ Call::stop, {}, {}, 0.0 }); }

            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double) override
            {
                Call call { Call::block, {}, {}, startMs };

                for (const auto meta : buffer)
                {
                    call.messages.push_back (bytesOf (meta.getMessage()));
                    call.positions.push_back (meta.samplePosition);
                }

                owner.add (call);
            }

            RecordingService& owner;
        };

        juce::Array<juce::MidiDeviceInfo> getInputDevices() override  { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return { juce::MidiDeviceInfo ("Recorder", "rec-1") }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<Port> (*this); }

        void add (Call call)
        {
            const std::lock_guard<std::mutex> guard (lock);
            calls.push_back (std::move (call));
        }

        /** Everything the port was handed so far (queued messages are forwarded first). */
        std::vector<Call> take()
        {
            if (flush != nullptr)
                flush();

            const std::lock_guard<std::mutex> guard (lock);
            return std::exchange (calls, {});
        }

        /** Every message handed over, in order, whatever the call. */
        std::vector<std::vector<juce::uint8>> takeMessages()
        {
            std::vector<std::vector<juce::uint8>> all;

            for (auto& call : take())
                for (auto& m : call.messages)
                    all.push_back (m);

            return all;
        }

        std::mutex lock;
        std::vector<Call> calls;

        /** Set by a test to forward the controller's queued messages before reading. */
        std::function<void()> flush;
    };

    /** A data folder whose port file names the recording port as the output. */
    struct RecordingRig
    {
        RecordingRig()
        {
            folder.write (PortFile::fileName, portFileBytes ("NONE", "Recorder"));
        }

        ScopedDataFolder folder;
        RecordingService service;
    };
}

// Readable failure messages for the JUCE types the device tests compare.
namespace juce
{
    inline void PrintTo (const MemoryBlock& block, std::ostream* os)
    {
        *os << "[" << block.getSize() << " bytes] " << String::toHexString (block.getData(), (int) jmin ((size_t) 64, block.getSize())).toStdString();
    }

    inline void PrintTo (const StringArray& strings, std::ostream* os)
    {
        *os << "{ \"" << strings.joinIntoString ("\", \"").toStdString() << "\" }";
    }

    template <typename T>
    void PrintTo (const Array<T>& array, std::ostream* os)
    {
        *os << "{";
        for (const auto& v : array)
            *os << " " << std::hex << "0x" << (juce::uint64) v << std::dec;
        *os << " }";
    }
}
