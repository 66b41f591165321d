#pragma once

#include <juce_core/juce_core.h>
#include <vector>

//==============================================================================
/**
    A fixed-size queue of timed MIDI messages on their way to the output port.

    Any thread may add (the audio thread among them): adding copies the bytes
    into storage reserved up front, under a spin lock held only for that copy,
    and never allocates. One forwarding thread takes the messages out and
    hands them to the port, which may lock and allocate as it likes.
*/
class OutgoingMidiQueue
{
public:
    static constexpr int maxMessageSize = 256;

    struct Message
    {
        double timeMs = 0.0;
        int size = 0;
        juce::uint8 bytes[maxMessageSize] {};
    };

    explicit OutgoingMidiQueue (int capacity = 1024);

    /** Adds a message to go out at the given millisecond-counter time; false when full
        or when the message is empty or longer than maxMessageSize. */
    bool push (const juce::uint8* bytes, int size, double timeMs) noexcept;

    /** Calls f (const Message&) for every queued message, oldest first, and removes them. */
    template <typename Function>
    void drain (Function&& f)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index) { f (static_cast<const Message&> (messages[(size_t) index])); });
    }

    /** The number of messages waiting. */
    int size() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo;
    std::vector<Message> messages;
    juce::SpinLock producerLock;

    JUCE_DECLARE_NON_COPYABLE (OutgoingMidiQueue)
};
