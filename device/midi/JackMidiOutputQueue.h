#pragma once

#include <atomic>
#include <vector>
#include "JackMidiFifo.h"

//==============================================================================
/**
    The timed queue of a JACK MIDI output port.

    Any thread queues messages, each with the time (on the millisecond counter
    of juce::Time::getMillisecondCounterHiRes) at which it should go out; the
    JACK process callback drains it once a period and writes every message that
    is due within the period at the frame matching its time, in time order
    (messages of equal time in the order they were queued). A message that is
    late goes out at the period's first free frame; one that does not fit into
    the port's buffer waits for the next period, and the messages after it wait
    behind it.

    Senders are serialised by a spin lock; the draining side takes no lock and
    allocates nothing: the queue's storage is allocated once, and a message
    that finds no room is refused.
*/
class JackMidiOutputQueue
{
public:
    static constexpr int defaultCapacity = 1 << 18;
    static constexpr int defaultMaxPending = 4096;

    /** A queue for up to capacityBytes of waiting message bytes and maxPending messages in time order. */
    explicit JackMidiOutputQueue (int capacityBytes = defaultCapacity, int maxPending = defaultMaxPending);

    //==============================================================================
    /** Queues a message for the given time; false when there is no room. */
    bool pushTimed (double timeMs, const juce::uint8* data, int size);

    /** Queues a message that goes out in the next period even while timed sending is held. */
    bool pushNow (const juce::uint8* data, int size);

    /** Drops every message queued so far that has not gone out. */
    void clear();

    /** While held, timed messages stay queued; messages sent now still go out. */
    void setHolding (bool shouldHold) noexcept     { holding = shouldHold; }

    /** True while timed messages are held. */
    bool isHolding() const noexcept                { return holding; }

    //==============================================================================
    /** The port buffer of one period, as the draining side writes into it. */
    class Writer
    {
    public:
        virtual ~Writer() = default;

        /** The largest message that still fits into the buffer. */
        virtual int maxEventSize() noexcept = 0;

        /** Writes a message at a frame (never before the previous one); false when it did not fit. */
        virtual bool write (int frame, const juce::uint8* data, int size) noexcept = 0;
    };

    /** The process callback's part: writes what is due in the period starting at
        periodStartMs, numFrames long at sampleRate. Never blocks or allocates. */
    void drain (double periodStartMs, double sampleRate, int numFrames, Writer& writer) noexcept;

    /** Messages taken from the senders that wait for their time (draining side only). */
    int numWaiting() const noexcept                { return (int) waiting.size(); }

private:
    struct Entry
    {
        double time;
        int offset, size, sent;
        bool immediate;
    };

    bool push (double timeMs, const juce::uint8* data, int size, bool immediate);
    void dropStaleEntries (juce::uint32 generation) noexcept;
    void takeFromSenders (juce::uint32 generation) noexcept;
    bool makeRoom (int size) noexcept;
    void insert (const Entry& entry) noexcept;
    bool emit (Entry& entry, int frame, int emptyCapacity, Writer& writer) noexcept;
    void removeFinished() noexcept;

    static juce::uint32 tagOf (juce::uint32 generation, bool immediate) noexcept;

    //==============================================================================
    JackMidiFifo fromSenders;
    juce::SpinLock senderLock;
    std::atomic<juce::uint32> generation { 0 };
    std::atomic<bool> holding { false };

    // The draining side's own: entries in time order, their bytes in the arena.
    const int capacity;
    const size_t maxWaiting;
    std::vector<Entry> waiting;
    juce::HeapBlock<juce::uint8> arena, spareArena;
    int arenaUsed = 0;
    juce::uint32 drainedGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE (JackMidiOutputQueue)
};
