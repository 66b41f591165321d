#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <memory>

//==============================================================================
/**
    A listening point on the link: a copy of every message handed to the output
    port and of every message the input port delivers, with the time it went or
    came, for the MIDI monitor.

    Each direction has one writer at a time (the forwarding thread for what goes
    out, the input port's thread for what comes in) and a ring of bytes
    reserved when the tap is first switched on, so recording never allocates,
    locks or waits. While the tap is off a message costs one atomic load. A
    message that does not fit because the reader fell behind is counted and
    left out: the link itself never waits for the tap.

    The reader (the monitor, on the message thread) takes the copies out.
*/
class MidiTap
{
public:
    enum class Direction { toInstrument = 0, fromInstrument = 1 };

    /** Room in each direction: several banks of program dumps between two reads. */
    static constexpr int ringBytes = 1 << 19;

    MidiTap() = default;

    /** Switches recording on (reserving the rings the first time) or off (message thread). */
    void setEnabled (bool shouldRecord);

    /** True while messages are recorded. */
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_acquire); }

    /** Copies a message going out or coming in (the direction's one writer thread). */
    void record (Direction direction, const juce::uint8* bytes, int size, double timeMs) noexcept;

    /** Calls f (Direction, const juce::uint8* bytes, int size, double timeMs) for every message
        recorded in that direction since the last call, oldest first, and removes them (reader). */
    template <typename Function>
    void drain (Direction direction, Function&& f)
    {
        if (rings[(size_t) direction] == nullptr)
            return;

        auto& ring = *rings[(size_t) direction];
        Header header;

        while (ring.read (&header, (int) sizeof (header), true))
        {
            ring.scratch.resize ((size_t) header.size);
            ring.read (ring.scratch.data(), header.size, false);
            f (direction, static_cast<const juce::uint8*> (ring.scratch.data()), header.size, header.timeMs);
        }
    }

    /** Messages left out in that direction because the reader fell behind. */
    juce::uint32 getMissed (Direction direction) const noexcept;

private:
    struct Header
    {
        double timeMs;
        juce::int32 size;
    };

    struct Ring
    {
        Ring() : fifo (ringBytes), bytes ((size_t) ringBytes) {}

        bool write (const Header& header, const juce::uint8* data) noexcept;
        bool read (void* destination, int size, bool onlyIfComplete) noexcept;

        juce::AbstractFifo fifo;
        std::vector<juce::uint8> bytes;
        std::vector<juce::uint8> scratch;   // reader only
        std::atomic<juce::uint32> missed { 0 };
    };

    std::atomic<bool> enabled { false };
    std::array<std::unique_ptr<Ring>, 2> rings;

    JUCE_DECLARE_NON_COPYABLE (MidiTap)
};
