#pragma once

// A test that hangs fails at once instead of using up the CI run's time: a
// watchdog thread notes when each test starts, and when one runs past the
// limit it names the test, prints the stack of every thread (through gdb,
// where installed) and ends the program with a failure.

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

class TestWatchdog : public testing::EmptyTestEventListener
{
public:
    /** Watches every test of the program; TONVEX_TEST_LIMIT (seconds) overrides the limit. */
    explicit TestWatchdog (int defaultLimitSeconds)
        : limit (readLimit (defaultLimitSeconds)),
          watcher ([this] { watch(); })
    {
    }

    ~TestWatchdog() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        watcher.join();
    }

    void OnTestStart (const testing::TestInfo& info) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = std::string (info.test_suite_name()) + "." + info.name();
        started = std::chrono::steady_clock::now();
        running = true;
        wake.notify_all();
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        running = false;
    }

private:
    static std::chrono::seconds readLimit (int fallback)
    {
        if (const char* text = std::getenv ("TONVEX_TEST_LIMIT"))
            if (const int seconds = std::atoi (text); seconds > 0)
                return std::chrono::seconds (seconds);

        return std::chrono::seconds (fallback);
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);

        while (! stopping)
        {
            if (running && std::chrono::steady_clock::now() - started > limit)
            {
                const std::string name = current;
                lock.unlock();
                fail (name);
            }

            wake.wait_for (lock, std::chrono::seconds (1));
        }
    }

    void fail (const std::string& name) const
    {
        std::fprintf (stderr, "\n[  HUNG    ] %s ran for more than %lld s; the stacks of every thread:\n",
                      name.c_str(), static_cast<long long> (limit.count()));
        std::fflush (stderr);
        const std::string command = "gdb -p " + std::to_string (getpid())
                                    + " -batch -nx -ex 'thread apply all bt' 1>&2 2>/dev/null";

        if (std::system (command.c_str()) != 0)
            std::fprintf (stderr, "(gdb could not print the stacks)\n");

        std::fprintf (stderr, "[  FAILED  ] %s (hung)\n", name.c_str());
        std::fflush (stderr);
        _exit (1);
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable wake;
    std::string current;
    std::chrono::steady_clock::time_point started;
    bool running = false;
    bool stopping = false;
    std::thread watcher;
};
