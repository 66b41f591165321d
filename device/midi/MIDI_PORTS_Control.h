#pragma once

#include "device/midi/MidiDeviceListEntry.h"
#include "device/midi/MidiTap.h"
#include "device/midi/OutgoingMidiQueue.h"

//==============================================================================
/**
    Owns the MIDI input and output port that lead to the instrument: lists the
    system's devices, opens, closes and re-selects ports, and sends everything
    that goes to the instrument through the open output.

    Sends come from the message thread, the audio thread and the MIDI input
    thread. None of them touches the port: every message is copied, with the
    time it is due, into a queue with room reserved up front, and a forwarding
    thread of this object hands the queue to the port's timed sending thread.
    So the audio thread never waits for a port and never allocates.

    The open output entry is swapped under a short spin lock and held by
    reference while the forwarding thread uses it; entries taken out of the
    lists are kept until nothing else holds them, so a port is always
    destroyed on the message thread.
*/
class MIDI_PORTS_Control : private juce::Thread
{
public:
    MIDI_PORTS_Control (MidiDeviceService& service, juce::MidiInputCallback& inputCallback);
    ~MIDI_PORTS_Control();

    //==============================================================================
    /** Refills the snapshot of the system's input (or output) device names. */
    void refreshPortNames (bool isInput);

    /** True when the devices differ from the entries of the list, by count, name or identifier. */
    bool portListChanged (bool isInput, const juce::Array<juce::MidiDeviceInfo>& devices) const;

    /** Rebuilds the entry list from the system's devices, keeping entries (and open ports) that still match. */
    void refreshPortList (bool isInput);

    /** Opens the port of entry `index` (0-based); an index outside the list opens nothing. */
    void openPort (bool isInput, int index);

    /** Closes the port of entry `index`; does nothing for a negative index. */
    void closePort (bool isInput, int index);

    /** The system's current devices. */
    juce::Array<juce::MidiDeviceInfo> currentDevices (bool isInput) const;

    /** The name snapshot taken by refreshPortNames. */
    juce::StringArray getPortNames (bool isInput) const;

    /** Position of the open port in its list, -1 for none. */
    int getOpenIndex (bool isInput) const noexcept { return isInput ? openInputIndex : openOutputIndex; }

    /** True while a port is open (and, for the input, started). */
    bool isOpen (bool isInput) const noexcept { return isInput ? inputOpen.load() : outputOpen.load(); }

    /** The state of the link to the instrument on one side. */
    enum class LinkState { closed, open, lost };

    /** Whether the input (or output) port is closed, open, or open on a connection
        that has gone away (message thread). */
    LinkState linkState (bool isInput) const noexcept;

    /** The MIDI service the ports are listed and opened through. */
    MidiDeviceService& getService() const noexcept { return service; }

    /** Number of entries in the input (or output) list. */
    int getNumEntries (bool isInput) const;

    /** The SysEx buffer size option kept in the port file (0 shows as "256"; message thread).
        Sending does not consult it: every message reaches the port whole. */
    int sysexBufferSizeOption = 0;

    //==============================================================================
    /** Hands every queued message to the port now, instead of at the next forwarding turn. */
    void flush() { forwardQueuedMessages(); }

    // Every send returns true when its messages were queued for the open output, and
    // false when nothing was sent (output closed, value out of range) or a message
    // was dropped because the queue had no room.

    /** Queues one message of any size to go out at a millisecond-counter time (hi-res). */
    bool queueMessage (const juce::uint8* bytes, int size, double timeMs);

    /** Queues every event of the buffer from now, one sample position per millisecond. */
    bool sendNow (const juce::MidiBuffer& buffer);

    /** Queues the buffer from now plus delayMs (0 or less: none); position s goes out
        s x 1000 / sampleRate ms later. */
    bool sendBlock (const juce::MidiBuffer& buffer, int delayMs, double sampleRate);

    /** Queues one message of a block at its sample position plus delayMs (0 or less: none);
        at once for position <= 0. */
    bool sendAt (const juce::uint8* bytes, int size, int position, int delayMs, double sampleRate);

    /** Program change; programs above 127 send nothing. */
    bool sendProgramChange (int channel, int program);
    /** Channel pressure on channels 0..16. */
    bool sendChannelPressure (int channel, int value);
    /** Polyphonic key pressure on channels 0..16. */
    bool sendPolyPressure (int channel, int note, int value);
    /** Pitch bend (14 bits, LSB first) on channels 0..16. */
    bool sendPitchBend (int channel, int value);
    /** Controller on channels 0..16. */
    bool sendController (int channel, int controller, int value);

    /** Queues a complete SysEx message (F0 ... F7) to go out whole, in order with everything else. */
    bool sendSysEx (const juce::MemoryBlock& message);

    /** The listening point of the MIDI monitor: what is handed to the output port and
        what the input port delivers. */
    MidiTap& getTap() noexcept { return tap; }

    /** The status nibble of a 1-based channel, limited to 0..15. */
    static int channelNibble (int channel) noexcept { return juce::jlimit (0, 15, channel - 1); }

private:
    /** Records what the input port delivers, then hands it on to the controller. */
    struct TappedInput : public juce::MidiInputCallback
    {
        TappedInput (MidiTap& t, juce::MidiInputCallback& c) : tap (t), next (c) {}

        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override;

        MidiTap& tap;
        juce::MidiInputCallback& next;
    };

    using EntryList = juce::ReferenceCountedArray<MidiDeviceListEntry>;

    void run() override;
    void forwardQueuedMessages();
    EntryList& entries (bool isInput) { return isInput ? inputEntries : outputEntries; }
    const EntryList& entries (bool isInput) const { return isInput ? inputEntries : outputEntries; }
    MidiDeviceListEntry::Ptr outputForSending() const;
    void setSendingOutput (MidiDeviceListEntry::Ptr entry);
    void closeOutputOf (MidiDeviceListEntry::Ptr entry);
    void retire (MidiDeviceListEntry::Ptr entry);
    void purgeRetired();
    bool sendShortMessage (juce::uint8 status, int data1, int data2, int numBytes);

    // Given at construction, alive longer than this object.
    MidiDeviceService& service;
    juce::MidiInputCallback& callback;

    // Written by the forwarding thread and the input port's thread, read by the monitor.
    MidiTap tap;
    TappedInput tappedInput { tap, callback };

    // Message thread: the lists, the choices and the name snapshots.
    int openOutputIndex = -1, openInputIndex = -1;
    EntryList inputEntries, outputEntries;
    juce::StringArray inputNames, outputNames;
    EntryList retired;

    // Written on the message thread, read by every sender.
    std::atomic<bool> inputOpen { false }, outputOpen { false };

    // The entry the forwarding thread sends through: swapped on the message thread, taken
    // by reference on the forwarding thread, both under outputLock.
    mutable juce::SpinLock outputLock;
    MidiDeviceListEntry::Ptr sendingOutput;

    // Any thread adds (without waiting for the port); the forwarding thread takes
    // out under forwardingMutex.
    OutgoingMidiQueue queue;
    juce::MidiBuffer forwardBuffer;   // guarded by forwardingMutex
    std::mutex forwardingMutex;       // never taken on the audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
