#pragma once

#include <juce_core/juce_core.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

//==============================================================================
/**
    The requests sent to the instrument that still wait for their answer.

    MIDI links lose messages: a JACK server that misses a period drops or
    repeats events, and a cable can be pulled for a moment. A request whose
    answer has not come after its wait is sent again, a few times at most;
    then the owner is told that it went unanswered. A request may instead
    keep asking at a slower pace for as long as it is unanswered (the on-line
    probe does: the instrument may be switched on at any time).

    Each request is known by a key of the owner's choice (what its answer
    is); asking again under the same key replaces the earlier one.

    Any thread asks and reports answers. The waits run on a thread of this
    object's own, which also resends and reports what went unanswered, so the
    owner's send and give-up functions must be safe on any thread.
*/
class PendingRequests
{
public:
    /** How long to wait for an answer and how often to ask again. */
    struct Pace
    {
        int waitMs = 1000;        // wait for the answer before asking again
        int retries = 3;          // times asked again before giving up
        int slowWaitMs = 0;       // above 0: never give up, ask at this pace after the retries
    };

    using Send = std::function<bool (const juce::MemoryBlock& request)>;
    using GiveUp = std::function<void (int key)>;

    PendingRequests (Send send, GiveUp giveUp);

    /** Stops (see stop()). */
    ~PendingRequests();

    /** Sends the request now and watches for its answer; false when it could not be sent
        (it is still asked again later, as a port may open meanwhile). */
    bool ask (int key, const juce::MemoryBlock& request, Pace pace);

    /** The answer to key arrived: it is not asked again. False when nothing waited for it. */
    bool answered (int key);

    /** Stops waiting for key without telling anyone. */
    void forget (int key);

    /** True while the request of key waits for its answer. */
    bool isWaiting (int key) const;

    /** Ends the waiting thread; nothing is sent or reported afterwards. */
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        int key;
        juce::MemoryBlock request;
        Pace pace;
        int retriesLeft;
        Clock::time_point due;
    };

    void run();
    void collectDue (std::vector<juce::MemoryBlock>& toSend, std::vector<int>& toGiveUp);

    const Send send;
    const GiveUp giveUp;

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Entry> entries;
    bool quitting = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (PendingRequests)
};
