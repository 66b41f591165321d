/*
 * Implements an output port that either writes a message at once or queues timed messages in a
 * multimap keyed by millisecond time. A background thread removes each entry once its time has
 * come and writes it down the shared connection. queueLock guards the queue and the exit flag, and
 * the condition variable wakes the thread on new entries or on stop. threadControlLock keeps start
 * and stop from overlapping.
 */
#include "VirtualMidiOutput.h"
#include "VirtualMidiConnection.h"

VirtualMidiOutput::VirtualMidiOutput (std::shared_ptr<VirtualMidiConnection> c)
    : connection (std::move (c))
{
}

VirtualMidiOutput::~VirtualMidiOutput()
{
    // The thread runs on this object, so it must be joined before any member is destroyed.
    stopBackgroundThread();
}

void VirtualMidiOutput::sendMessageNow (const juce::MidiMessage& message)
{
    connection->write (message.getRawData(), message.getRawDataSize());
}

void VirtualMidiOutput::sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs,
                                             double samplesPerSecond)
{
    if (samplesPerSecond <= 0.0)
        return;

    // At 48000 Hz a sample is about 0.0208 ms, so an event at sample 480 is due 10 ms after
    // startMs.
    const auto msPerSample = 1000.0 / samplesPerSecond;

    {
        const std::lock_guard<std::mutex> guard (queueLock);

        // A multimap inserts behind the entries of equal time, which keeps
        // simultaneous events (the four controllers of an NRPN) in order.
        for (const auto metadata : buffer)
            pending.emplace (startMs + msPerSample * metadata.samplePosition, metadata.getMessage());
    }

    // Wakes the sending thread so it can recompute its wait, since a new entry may be due earlier
    // than the one it waits for.
    queueChanged.notify_all();
}

void VirtualMidiOutput::clearAllPendingMessages()
{
    const std::lock_guard<std::mutex> guard (queueLock);
    pending.clear();
}

int VirtualMidiOutput::getNumPendingMessages()
{
    const std::lock_guard<std::mutex> guard (queueLock);
    return (int) pending.size();
}

//==============================================================================
void VirtualMidiOutput::startBackgroundThread()
{
    const std::lock_guard<std::mutex> control (threadControlLock);

    if (thread.joinable())
        return;

    {
        const std::lock_guard<std::mutex> guard (queueLock);
        // The flag is read by the sending thread under queueLock, so it is reset under the same
        // lock.
        threadShouldExit = false;
    }

    thread = std::thread ([this] { run(); });
}

void VirtualMidiOutput::stopBackgroundThread()
{
    const std::lock_guard<std::mutex> control (threadControlLock);

    if (! thread.joinable())
        return;

    {
        const std::lock_guard<std::mutex> guard (queueLock);
        threadShouldExit = true;
    }

    queueChanged.notify_all();
    thread.join();
}

void VirtualMidiOutput::run()
{
    juce::MidiMessage message;

    while (waitForDueMessage (message))
        connection->write (message.getRawData(), message.getRawDataSize());

    // When the thread ends, whatever is still queued is dropped.
    clearAllPendingMessages();
}

bool VirtualMidiOutput::waitForDueMessage (juce::MidiMessage& message)
{
    std::unique_lock<std::mutex> guard (queueLock);

    for (;;)
    {
        if (threadShouldExit)
            return false;

        if (pending.empty())
        {
            queueChanged.wait (guard);
            continue;
        }

        const auto first = pending.begin();
        const auto waitMs = first->first - juce::Time::getMillisecondCounterHiRes();

        if (waitMs > 0.0)
        {
            // The extra microsecond keeps truncation from waking the thread just before the due
            // time. A wait of 0.0004 ms, for example, would otherwise become 0 µs and loop without
            // sleeping.
            queueChanged.wait_for (guard, std::chrono::microseconds ((juce::int64) (waitMs * 1000.0) + 1));
            continue;
        }

        // The message is copied out before erase, which destroys the map's own copy.
        message = first->second;
        pending.erase (first);
        return true;
    }
}
