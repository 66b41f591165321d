#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A lock-free queue of MIDI messages between one writing and one reading
    thread, in a buffer allocated once: each record is a small header and the
    message's bytes. Either side may be the JACK process callback, which must
    neither wait nor allocate; neither side does.
*/
class JackMidiFifo
{
public:
    /** What travels with each message. */
    struct Header
    {
        double time = 0.0;
        juce::uint32 size = 0;
        juce::uint32 tag = 0;
    };

    /** A queue holding up to capacityBytes of records (each takes its size plus a header). */
    explicit JackMidiFifo (int capacityBytes);

    /** Writer: appends a record; false (and nothing written) when it does not fit. */
    bool push (const Header& header, const juce::uint8* data) noexcept;

    /** Reader: the header of the oldest record, if there is one. */
    bool peek (Header& header) const noexcept;

    /** Reader: removes the oldest record, copying its bytes to dest (nullptr drops them). */
    void pop (juce::uint8* dest) noexcept;

    /** True when no record is waiting. */
    bool isEmpty() const noexcept;

    /** The bytes one record of the given message size takes. */
    static int recordSize (int messageSize) noexcept { return (int) sizeof (Header) + messageSize; }

private:
    void write (int start, const void* source, int size) noexcept;
    void read (int start, void* dest, int size) const noexcept;

    juce::HeapBlock<juce::uint8> buffer;
    juce::AbstractFifo fifo;

    JUCE_DECLARE_NON_COPYABLE (JackMidiFifo)
};
