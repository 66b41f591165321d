#pragma once

#include <juce_core/juce_core.h>
#include <vector>

//==============================================================================
/**
    A queue of timed MIDI messages of any size on their way to the output port.

    Messages are packed one after the other into a ring of bytes reserved up
    front (a header with the due time and the size, then the bytes), so a burst
    of thousands of short messages and a long SysEx fit alike. Any thread may
    add (the audio thread among them): adding copies the bytes under a spin lock
    held only for that copy and never allocates. One forwarding thread at a time
    takes the messages out and hands them to the port.
*/
class OutgoingMidiQueue
{
public:
    /** Room for a whole program sent as NRPN many times over, host automation of
        every parameter in one block and a full bank of program dumps. */
    static constexpr int defaultCapacityBytes = 1 << 20;

    explicit OutgoingMidiQueue (int capacityBytes = defaultCapacityBytes);

    /** Adds a message to go out at the given millisecond-counter time; false (nothing
        added) when the queue has no room for it or the message is empty. */
    bool push (const juce::uint8* bytes, int size, double timeMs) noexcept;

    /** Calls f (const juce::uint8* bytes, int size, double timeMs) for every queued
        message, oldest first, and removes them. One consumer at a time. */
    template <typename Function>
    void drain (Function&& f)
    {
        Header header;

        while (readHeader (header))
        {
            scratch.resize ((size_t) header.size);
            read (scratch.data(), header.size);
            f (static_cast<const juce::uint8*> (scratch.data()), header.size, header.timeMs);
        }
    }

private:
    struct Header
    {
        double timeMs;
        juce::int32 size;
    };

    void read (void* destination, int size) noexcept;
    bool readHeader (Header& header) noexcept;

    juce::AbstractFifo fifo;
    std::vector<juce::uint8> ring;
    std::vector<juce::uint8> scratch;   // consumer only
    juce::SpinLock producerLock;        // producers take turns; the consumer never takes it

    JUCE_DECLARE_NON_COPYABLE (OutgoingMidiQueue)
};
