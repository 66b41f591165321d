#include "OutgoingMidiQueue.h"

OutgoingMidiQueue::OutgoingMidiQueue (int capacityBytes)
    : fifo (capacityBytes), ring ((size_t) capacityBytes)
{
    scratch.reserve (4096);
}

bool OutgoingMidiQueue::push (const juce::uint8* bytes, int size, double timeMs) noexcept
{
    if (bytes == nullptr || size <= 0)
        return false;

    const Header header { timeMs, (juce::int32) size };
    const int needed = (int) sizeof (Header) + size;

    const juce::SpinLock::ScopedLockType sl (producerLock);

    if (fifo.getFreeSpace() < needed)
        return false;

    // The consumer sees nothing of the message until both parts are in: the
    // write position moves once, at the end.
    int start1, size1, start2, size2;
    fifo.prepareToWrite (needed, start1, size1, start2, size2);

    auto copyAt = [&] (int offset, const void* source, int count)
    {
        const auto* src = static_cast<const juce::uint8*> (source);

        for (int i = 0; i < count; ++i, ++offset)
        {
            const int index = offset < size1 ? start1 + offset : start2 + (offset - size1);
            ring[(size_t) index] = src[i];
        }
    };

    copyAt (0, &header, (int) sizeof (Header));
    copyAt ((int) sizeof (Header), bytes, size);
    fifo.finishedWrite (size1 + size2);
    return true;
}

void OutgoingMidiQueue::read (void* destination, int size) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToRead (size, start1, size1, start2, size2);
    auto* dest = static_cast<juce::uint8*> (destination);

    if (size1 > 0) std::memcpy (dest, ring.data() + start1, (size_t) size1);
    if (size2 > 0) std::memcpy (dest + size1, ring.data() + start2, (size_t) size2);

    fifo.finishedRead (size1 + size2);
}

bool OutgoingMidiQueue::readHeader (Header& header) noexcept
{
    if (fifo.getNumReady() < (int) sizeof (Header))
        return false;

    read (&header, (int) sizeof (Header));
    return true;
}
