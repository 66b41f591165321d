/*
 * Runs posted jobs in order on a single thread, which shares its queue with the keeper through a
 * Jobs block. The destructor sets quitting, but run stops only on an empty queue, so it drains the
 * jobs already posted before it signals done.
 */
#include "JackClientKeeper.h"

namespace
{
    // How long the end of the process waits for a job stuck inside libjack.
    constexpr auto maxWaitAtEnd = std::chrono::seconds (5);
}

JackClientKeeper& JackClientKeeper::getInstance()
{
    static JackClientKeeper keeper;
    return keeper;
}

JackClientKeeper::JackClientKeeper()
    : jobs (std::make_shared<Jobs>()),
      thread ([j = jobs] { run (j); })
{
}

JackClientKeeper::~JackClientKeeper()
{
    std::unique_lock<std::mutex> guard (jobs->lock);
    jobs->quitting = true;
    jobs->wake.notify_all();

    // A job stuck inside libjack must not keep the process from ending.
    if (jobs->finished.wait_for (guard, maxWaitAtEnd, [this] { return jobs->done; }))
    {
        guard.unlock();
        thread.join();
    }
    else
    {
        // Once detached, the thread keeps its own shared_ptr to Jobs, so the block outlives the
        // keeper.
        thread.detach();
    }
}

void JackClientKeeper::post (std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard (jobs->lock);
        jobs->queue.push_back (std::move (job));
    }

    jobs->wake.notify_all();
}

void JackClientKeeper::run (std::shared_ptr<Jobs> jobs)
{
    std::unique_lock<std::mutex> guard (jobs->lock);

    for (;;)
    {
        jobs->wake.wait (guard, [&] { return jobs->quitting || ! jobs->queue.empty(); });

        if (jobs->queue.empty())
            break;

        auto job = std::move (jobs->queue.front());
        jobs->queue.pop_front();
        guard.unlock();
        job();
        // Destroys the job, and whatever it captured, before the lock is taken again.
        job = nullptr;
        guard.lock();
    }

    jobs->done = true;
    jobs->finished.notify_all();
}
