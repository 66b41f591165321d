/*
 * Keeps variable-length records, each a Header followed by its message bytes, in one byte ring run
 * by a JUCE AbstractFifo for one writer and one reader. push reserves the whole record at once, so
 * the reader sees all of it or none of it. peek reads the header without consuming it, and pop
 * uses that header's size to copy out the bytes and free the record.
 */
#include "JackMidiFifo.h"

// The extra byte is there because AbstractFifo always leaves one slot empty, so exactly
// capacityBytes can be waiting.
JackMidiFifo::JackMidiFifo (int capacityBytes)
    : buffer ((size_t) capacityBytes + 1), fifo (capacityBytes + 1)
{
}

bool JackMidiFifo::push (const Header& header, const juce::uint8* data) noexcept
{
    const int total = recordSize ((int) header.size);

    if (fifo.getFreeSpace() < total)
        return false;

    int start1, size1, start2, size2;
    fifo.prepareToWrite (total, start1, size1, start2, size2);
    juce::ignoreUnused (size1, size2);

    // The two blocks together are exactly `total` bytes in ring order; writing
    // through one logical offset keeps the header and the bytes contiguous.
    const int head = start1;
    write (head, &header, (int) sizeof (Header));
    write ((head + (int) sizeof (Header)) % fifo.getTotalSize(), data, (int) header.size);

    fifo.finishedWrite (total);
    return true;
}

bool JackMidiFifo::peek (Header& header) const noexcept
{
    if (fifo.getNumReady() < (int) sizeof (Header))
        return false;

    int start1, size1, start2, size2;
    fifo.prepareToRead ((int) sizeof (Header), start1, size1, start2, size2);
    read (start1, &header, (int) sizeof (Header));
    return true;
}

void JackMidiFifo::pop (juce::uint8* dest) noexcept
{
    Header header;

    if (! peek (header))
        return;

    const int total = recordSize ((int) header.size);
    int start1, size1, start2, size2;
    fifo.prepareToRead (total, start1, size1, start2, size2);

    if (dest != nullptr)
        read ((start1 + (int) sizeof (Header)) % fifo.getTotalSize(), dest, (int) header.size);

    // Frees the header and the bytes together; with dest nullptr the record is dropped unread.
    fifo.finishedRead (total);
}

bool JackMidiFifo::isEmpty() const noexcept
{
    return fifo.getNumReady() == 0;
}

//==============================================================================
void JackMidiFifo::write (int start, const void* source, int size) noexcept
{
    const int total = fifo.getTotalSize();
    // With a ring of 11 bytes, start 9 and size 5, two bytes go to offsets 9 and 10 and the other
    // three wrap round to offsets 0 to 2.
    const int first = juce::jmin (size, total - start);
    auto* bytes = static_cast<const juce::uint8*> (source);

    memcpy (buffer + start, bytes, (size_t) first);
    memcpy (buffer.get(), bytes + first, (size_t) (size - first));
}

void JackMidiFifo::read (int start, void* dest, int size) const noexcept
{
    const int total = fifo.getTotalSize();
    const int first = juce::jmin (size, total - start);
    auto* bytes = static_cast<juce::uint8*> (dest);

    memcpy (bytes, buffer + start, (size_t) first);
    memcpy (bytes + first, buffer.get(), (size_t) (size - first));
}
