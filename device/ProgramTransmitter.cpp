/*
 * Paces program dumps on a worker thread. start hands over the list under the mutex and launches
 * run, which waits for each due time on a condition variable that cancel wakes. run reads the pace
 * from interval once, so setDumpIntervalMs only affects transmissions started later. Progress and
 * end are posted from the worker thread.
 */
#include "ProgramTransmitter.h"
#include "model/ProgramFiles.h"

double ProgramTransmitter::dumpIntervalMs() noexcept
{
    // The wire time of one whole dump in milliseconds, plus the store pause; a 1000-byte dump
    // would give 1000 * 320 / 1000 + 12 = 332 ms.
    return ProgramFormat::programDumpSize * microsecondsPerByte / 1000.0 + storePauseMs;
}

ProgramTransmitter::ProgramTransmitter (Send s, Post p)
    : send (std::move (s)), post (std::move (p))
{
}

ProgramTransmitter::~ProgramTransmitter()
{
    cancel();
}

bool ProgramTransmitter::start (std::vector<Dump> newDumps)
{
    if (sending || newDumps.empty())
        return false;

    // Reaps the thread of a finished earlier transmission, which must be joined before the
    // std::thread can be replaced.
    join();

    {
        const std::lock_guard<std::mutex> guard (lock);
        dumps = std::move (newDumps);
        cancelled = false;
    }

    sending = true;
    thread = std::thread ([this, startMs = juce::Time::getMillisecondCounterHiRes()] { run (startMs); });
    return true;
}

void ProgramTransmitter::cancel()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        cancelled = true;
    }

    wake.notify_all();
    join();
    sending = false;
}

void ProgramTransmitter::join()
{
    // Never joins from the worker thread itself, because std::thread::join on its own thread
    // throws.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

std::vector<ProgramTransmitter::Dump> ProgramTransmitter::lastDumps() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return dumps;
}

bool ProgramTransmitter::waitUntil (double dueMs)
{
    std::unique_lock<std::mutex> guard (lock);

    while (! cancelled)
    {
        const double left = dueMs - juce::Time::getMillisecondCounterHiRes();

        if (left <= 0.0)
            return true;

        // The extra microsecond keeps the wait from ending just short of the due time and looping
        // again.
        wake.wait_for (guard, std::chrono::microseconds ((juce::int64) (left * 1000.0) + 1));
    }

    return false;
}

void ProgramTransmitter::run (double startMs)
{
    const double step = interval.load();
    size_t count = 0;

    {
        const std::lock_guard<std::mutex> guard (lock);
        count = dumps.size();
    }

    for (size_t i = 0; i < count; ++i)
    {
        // Due times count from the start, so a late wake-up does not add up over a bank.
        if (! waitUntil (startMs + (double) i * step))
            return;

        Dump dump;
        {
            const std::lock_guard<std::mutex> guard (lock);
            dump = dumps[i];
        }

        send (ProgramFiles::programDump (dump.bank, dump.program, dump.record));
        post (DeviceEvent::transferProgress (dump.bank, dump.program));
    }

    if (! waitUntil (startMs + (double) count * step))
        return;

    sending = false;
    post (DeviceEvent::transferEnd());
}
