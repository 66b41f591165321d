/*
 * Each pushed message is stored whole in one slot of messages, reserved through fifo one slot at a
 * time, after its size is checked against maxMessageSize. The spin lock makes producers take turns
 * reserving and filling a slot.
 */
#include "OutgoingMidiQueue.h"

OutgoingMidiQueue::OutgoingMidiQueue (int capacity)
    : fifo (capacity), messages ((size_t) capacity)
{
}

bool OutgoingMidiQueue::push (const juce::uint8* bytes, int size, double timeMs) noexcept
{
    if (bytes == nullptr || size <= 0 || size > maxMessageSize)
        return false;

    const juce::SpinLock::ScopedLockType sl (producerLock);

    if (fifo.getFreeSpace() < 1)
        return false;

    const auto scope = fifo.write (1);
    scope.forEach ([&] (int index)
    {
        auto& m = messages[(size_t) index];
        m.timeMs = timeMs;
        m.size = size;
        std::memcpy (m.bytes, bytes, (size_t) size);
    });

    return true;
}
