#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

//==============================================================================
/**
    The one thread of the process that opens and closes JACK clients.

    Opening a client, and closing one whose server has gone away, can block
    inside libjack for as long as its own threads take to wind down (or for
    good, when they wait on each other). The plug-in's message and audio
    threads must never wait for that, so those calls are jobs run here, one
    after the other: a client is also never opened while a dead one is being
    closed, which libjack does not survive.
*/
class JackClientKeeper
{
public:
    /** The keeper of the whole process, started on first use. */
    static JackClientKeeper& getInstance();

    /** Runs the jobs posted so far, waiting a little for one that hangs, and ends the thread. */
    ~JackClientKeeper();

    /** Runs a job on the keeper's thread after every job posted before it; returns at once. */
    void post (std::function<void()> job);

    /** True on the keeper's own thread. */
    bool isKeeperThread() const noexcept { return std::this_thread::get_id() == thread.get_id(); }

private:
    // Shared with the thread, which keeps it should it outlive the keeper.
    struct Jobs
    {
        std::mutex lock;
        std::condition_variable wake, finished;
        std::deque<std::function<void()>> queue;
        bool quitting = false, done = false;
    };

    JackClientKeeper();
    static void run (std::shared_ptr<Jobs> jobs);

    std::shared_ptr<Jobs> jobs;
    std::thread thread;
};
