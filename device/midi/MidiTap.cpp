/*
 * Copies MIDI messages into one byte ring per direction for a reader to drain later. record()
 * appends a header (time and size) and then the message bytes through Ring::write. drain() takes
 * each header with read(..., true) and then its body with read(..., false). A ring exists only
 * after the first setEnabled(true). A message that does not fit is dropped whole and counted in
 * missed.
 */
#include "MidiTap.h"

void MidiTap::setEnabled (bool shouldRecord)
{
    // The rings are made before the writers can see the switch on, and never replaced.
    if (shouldRecord)
        for (auto& ring : rings)
            if (ring == nullptr)
                ring = std::make_unique<Ring>();

    enabled.store (shouldRecord, std::memory_order_release);
}

void MidiTap::record (Direction direction, const juce::uint8* bytes, int size, double timeMs) noexcept
{
    // The acquire load pairs with the release store in setEnabled, so a writer that sees the
    // switch on also sees the rings created before it.
    if (! enabled.load (std::memory_order_acquire) || size <= 0)
        return;

    auto& ring = *rings[(size_t) direction];

    if (! ring.write ({ timeMs, (juce::int32) size }, bytes))
        ring.missed.fetch_add (1, std::memory_order_relaxed);
}

juce::uint32 MidiTap::getMissed (Direction direction) const noexcept
{
    const auto& ring = rings[(size_t) direction];
    return ring != nullptr ? ring->missed.load (std::memory_order_relaxed) : 0;
}

//==============================================================================
bool MidiTap::Ring::write (const Header& header, const juce::uint8* data) noexcept
{
    const int total = (int) sizeof (Header) + header.size;

    // Header and bytes are checked together, so a message is never half written: both fit or
    // neither goes in.
    if (fifo.getFreeSpace() < total)
        return false;

    // Header and bytes become visible to the reader together, at the end of the write.
    const auto scope = fifo.write (total);
    int block = 0, offset = 0;

    // Copies across the fifo's two blocks. For example, if block 1 has 10 bytes of room and 16 are
    // to be copied, 10 land at startIndex1 and the other 6 at startIndex2.
    const auto put = [&] (const juce::uint8* source, int count)
    {
        while (count > 0)
        {
            const int start = block == 0 ? scope.startIndex1 : scope.startIndex2;
            const int room = (block == 0 ? scope.blockSize1 : scope.blockSize2) - offset;
            const int n = juce::jmin (room, count);
            std::memcpy (bytes.data() + start + offset, source, (size_t) n);
            source += n;
            count -= n;
            offset += n;

            if (offset == (block == 0 ? scope.blockSize1 : scope.blockSize2))
            {
                ++block;
                offset = 0;
            }
        }
    };

    put (reinterpret_cast<const juce::uint8*> (&header), (int) sizeof (Header));
    put (data, header.size);
    return true;
}

bool MidiTap::Ring::read (void* destination, int size, bool onlyIfComplete) noexcept
{
    // drain() asks for a complete header this way. The body needs no check because it became
    // readable together with its header.
    if (onlyIfComplete && fifo.getNumReady() < size)
        return false;

    const auto scope = fifo.read (size);
    auto* out = static_cast<juce::uint8*> (destination);

    if (scope.blockSize1 > 0)
        std::memcpy (out, bytes.data() + scope.startIndex1, (size_t) scope.blockSize1);

    if (scope.blockSize2 > 0)
        std::memcpy (out + scope.blockSize1, bytes.data() + scope.startIndex2, (size_t) scope.blockSize2);

    return scope.blockSize1 + scope.blockSize2 == size;
}
