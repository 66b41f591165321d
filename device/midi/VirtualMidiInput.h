#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "MidiInputPort.h"

namespace juce { class MidiDataConcatenator; }
class VirtualMidiSource;

//==============================================================================
/**
    An open input port of a virtual device. Like the system's MIDI input it
    has a thread of its own that turns the incoming byte stream into messages
    and hands them to the callback: complete messages through
    handleIncomingMidiMessage (source nullptr), real-time bytes even from the
    middle of a SysEx, and the SysEx gathered so far through
    handlePartialSysexMessage whenever a packet ends inside one.
*/
class VirtualMidiInput final : public MidiInputPort
{
public:
    /** Opens the port on the source; nothing is delivered before start(). */
    VirtualMidiInput (std::shared_ptr<VirtualMidiSource> source, juce::MidiInputCallback& callback);

    /** Closes the port; must not be called from inside the callback. */
    ~VirtualMidiInput() override;

    /** Starts delivering to the callback. */
    void start() override;

    /** Stops delivering; may be called from inside the callback. */
    void stop() override;

    /** Called by the source: bytes that reach the port at the given time (0 = now). */
    void receive (const juce::uint8* data, int size, double arrivalMs);

private:
    struct Packet
    {
        std::vector<juce::uint8> bytes;
        double arrivalMs;
    };

    class Dispatcher;

    void run();
    bool waitForPacket (Packet& packet);
    void deliver (const Packet& packet);

    std::shared_ptr<VirtualMidiSource> source;
    juce::MidiInputCallback& callback;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Packet> queue;
    bool quitting = false;

    std::recursive_mutex callbackLock;
    std::atomic<bool> started { false };
    std::unique_ptr<juce::MidiDataConcatenator> concatenator;

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiInput)
};
