/*
 * A mutex-guarded list of outstanding requests, watched by a worker thread that starts on the
 * first ask. ask adds or replaces an entry and sends it at once; answered and forget remove it.
 * The worker sleeps until the earliest due time, lets collectDue pick the resends and give-ups,
 * then calls send and giveUp after releasing the lock. After stop, ask refuses and the worker
 * returns.
 */
#include "PendingRequests.h"

PendingRequests::PendingRequests (Send s, GiveUp g) : send (std::move (s)), giveUp (std::move (g)) {}

PendingRequests::~PendingRequests()
{
    stop();
}

void PendingRequests::stop()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        quitting = true;
        entries.clear();
    }

    changed.notify_all();

    // Not joined when called from the worker thread itself, since a thread cannot join itself.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

bool PendingRequests::ask (int key, const juce::MemoryBlock& request, Pace pace)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (quitting)
            return false;

        // The thread starts with the first request: an instance that never asks has none.
        if (! thread.joinable())
            thread = std::thread ([this] { run(); });

        // Replacing an entry restarts its wait and its retry count.
        const auto due = Clock::now() + std::chrono::milliseconds (pace.waitMs);
        const auto found = std::find_if (entries.begin(), entries.end(), [key] (const Entry& e) { return e.key == key; });

        if (found != entries.end())
            *found = { key, request, pace, pace.retries, due };
        else
            entries.push_back ({ key, request, pace, pace.retries, due });
    }

    changed.notify_all();
    // Sent outside the lock; a failed send keeps the entry, so the worker retries it.
    return send (request);
}

bool PendingRequests::answered (int key)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = std::find_if (entries.begin(), entries.end(), [key] (const Entry& e) { return e.key == key; });

    if (found == entries.end())
        return false;

    entries.erase (found);
    return true;
}

void PendingRequests::forget (int key)
{
    answered (key);
}

bool PendingRequests::isWaiting (int key) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::any_of (entries.begin(), entries.end(), [key] (const Entry& e) { return e.key == key; });
}

//==============================================================================
void PendingRequests::run()
{
    std::vector<juce::MemoryBlock> toSend;
    std::vector<int> toGiveUp;

    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard (lock);

            if (quitting)
                return;

            if (entries.empty())
            {
                // Nothing pending: sleep until ask or stop notifies.
                changed.wait (guard);
                continue;
            }

            const auto earliest = std::min_element (entries.begin(), entries.end(),
                                                    [] (const Entry& a, const Entry& b) { return a.due < b.due; })->due;

            if (Clock::now() < earliest)
            {
                // Woken early by a new ask, the loop recomputes the earliest time, which may now
                // be sooner.
                changed.wait_until (guard, earliest);
                continue;
            }

            collectDue (toSend, toGiveUp);
        }

        // Outside the lock: an answer may be reported meanwhile. The owner's give-up
        // checks that it still waits for what it gives up on.
        for (const auto& request : toSend)
            send (request);

        for (const int key : toGiveUp)
            giveUp (key);

        toSend.clear();
        toGiveUp.clear();
    }
}

void PendingRequests::collectDue (std::vector<juce::MemoryBlock>& toSend, std::vector<int>& toGiveUp)
{
    const auto now = Clock::now();

    for (auto e = entries.begin(); e != entries.end();)
    {
        if (e->due > now)
        {
            ++e;
            continue;
        }

        // With waitMs 1000, retries 3 and slowWaitMs 0, a request is resent at about 1, 2 and 3 s
        // after ask and given up at 4 s; with slowWaitMs above 0, the fourth due time resends
        // instead and each later wait is slowWaitMs.
        if (e->retriesLeft > 0 || e->pace.slowWaitMs > 0)
        {
            const bool slow = e->retriesLeft <= 0;
            e->retriesLeft = juce::jmax (0, e->retriesLeft - 1);
            e->due = now + std::chrono::milliseconds (slow ? e->pace.slowWaitMs : e->pace.waitMs);
            toSend.push_back (e->request);
            ++e;
        }
        else
        {
            // erase returns the next iterator, so the loop does not advance e here.
            toGiveUp.push_back (e->key);
            e = entries.erase (e);
        }
    }
}
