#include "JackMidiOutputQueue.h"
#include <algorithm>
#include <cmath>

JackMidiOutputQueue::JackMidiOutputQueue (int capacityBytes, int maxPending)
    : fromSenders (capacityBytes),
      capacity (capacityBytes),
      maxWaiting ((size_t) maxPending),
      arena ((size_t) capacityBytes),
      spareArena ((size_t) capacityBytes)
{
    waiting.reserve (maxWaiting);
}

//==============================================================================
juce::uint32 JackMidiOutputQueue::tagOf (juce::uint32 gen, bool immediate) noexcept
{
    return (gen << 1) | (immediate ? 1u : 0u);
}

bool JackMidiOutputQueue::push (double timeMs, const juce::uint8* data, int size, bool immediate)
{
    if (data == nullptr || size <= 0 || size > capacity)
        return false;

    const juce::SpinLock::ScopedLockType sl (senderLock);
    const JackMidiFifo::Header header { timeMs, (juce::uint32) size, tagOf (generation.load(), immediate) };
    return fromSenders.push (header, data);
}

bool JackMidiOutputQueue::pushTimed (double timeMs, const juce::uint8* data, int size)
{
    return push (timeMs, data, size, false);
}

bool JackMidiOutputQueue::pushNow (const juce::uint8* data, int size)
{
    return push (juce::Time::getMillisecondCounterHiRes(), data, size, true);
}

void JackMidiOutputQueue::clear()
{
    // The draining side drops whatever carries an older generation, both what
    // it holds already and what is still on its way through the fifo.
    const juce::SpinLock::ScopedLockType sl (senderLock);
    generation = (generation.load() + 1) & 0x7fffffffu;
}

//==============================================================================
void JackMidiOutputQueue::drain (double periodStartMs, double sampleRate, int numFrames, Writer& writer) noexcept
{
    const auto gen = generation.load();
    dropStaleEntries (gen);
    takeFromSenders (gen);

    if (waiting.empty() || numFrames <= 0 || sampleRate <= 0.0)
        return;

    const bool hold = holding;
    const int emptyCapacity = writer.maxEventSize();
    const double framesPerMs = sampleRate * 0.001;
    int lastFrame = 0;

    for (auto& entry : waiting)
    {
        if (hold && ! entry.immediate)
            continue;

        const auto exact = std::floor ((entry.time - periodStartMs) * framesPerMs + 0.5);

        if (! entry.immediate && exact >= (double) numFrames)
            continue;

        const int frame = juce::jlimit (lastFrame, numFrames - 1, (int) juce::jmax (0.0, exact));

        if (! emit (entry, frame, emptyCapacity, writer))
            break;

        lastFrame = frame;
    }

    removeFinished();
}

bool JackMidiOutputQueue::emit (Entry& entry, int frame, int emptyCapacity, Writer& writer) noexcept
{
    const auto* bytes = arena + entry.offset + entry.sent;
    const int remaining = entry.size - entry.sent;

    // A message longer than a whole port buffer can never go out in one piece:
    // it leaves in the largest pieces that fit, which every MIDI receiver
    // joins again. Anything shorter waits until it fits whole.
    const int piece = entry.size <= emptyCapacity ? remaining
                                                  : juce::jmin (remaining, writer.maxEventSize());

    if (piece <= 0 || piece > writer.maxEventSize() || ! writer.write (frame, bytes, piece))
        return false;

    entry.sent += piece;
    return entry.sent == entry.size;
}

//==============================================================================
void JackMidiOutputQueue::dropStaleEntries (juce::uint32 gen) noexcept
{
    // Everything waiting was taken under the generation of the last period; a
    // clear since then makes all of it stale.
    if (gen != drainedGeneration)
    {
        waiting.clear();
        arenaUsed = 0;
        drainedGeneration = gen;
    }
}

void JackMidiOutputQueue::takeFromSenders (juce::uint32 gen) noexcept
{
    JackMidiFifo::Header header;

    while (fromSenders.peek (header))
    {
        const auto recordGeneration = header.tag >> 1;

        if (recordGeneration != gen)
        {
            // Queued after a clear that this period has not seen yet: it waits
            // for the next period. Anything else is from before a clear.
            if (recordGeneration == generation.load())
                return;

            fromSenders.pop (nullptr);
            continue;
        }

        const int size = (int) header.size;

        if (waiting.size() >= maxWaiting || ! makeRoom (size))
            return;

        fromSenders.pop (arena + arenaUsed);
        insert ({ header.time, arenaUsed, size, 0, (header.tag & 1) != 0 });
        arenaUsed += size;
    }
}

bool JackMidiOutputQueue::makeRoom (int size) noexcept
{
    if (arenaUsed + size <= capacity)
        return true;

    // Compacts the arena: the bytes of the waiting entries move, in time order,
    // to the front of the spare arena, which then becomes the arena.
    int used = 0;

    for (auto& entry : waiting)
    {
        const int remaining = entry.size - entry.sent;
        memcpy (spareArena + used, arena + entry.offset + entry.sent, (size_t) remaining);
        entry = { entry.time, used, remaining, 0, entry.immediate };
        used += remaining;
    }

    arena.swapWith (spareArena);
    arenaUsed = used;
    return arenaUsed + size <= capacity;
}

void JackMidiOutputQueue::insert (const Entry& entry) noexcept
{
    // Behind every entry of the same time, so equal times keep their order.
    const auto position = std::upper_bound (waiting.begin(), waiting.end(), entry.time,
                                            [] (double t, const Entry& e) { return t < e.time; });
    waiting.insert (position, entry);
}

void JackMidiOutputQueue::removeFinished() noexcept
{
    waiting.erase (std::remove_if (waiting.begin(), waiting.end(),
                                   [] (const Entry& e) { return e.sent == e.size; }),
                   waiting.end());

    if (waiting.empty())
        arenaUsed = 0;
}
