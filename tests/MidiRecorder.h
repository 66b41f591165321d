/*
 * Records every complete message and partial SysEx chunk an input port delivers, tagged with the
 * calling thread and source port, so tests can inspect deliveries and block until expected ones
 * arrive. Both overridden callbacks build an Event and pass it to add, which appends under the
 * mutex and then wakes every waiter. events copies the list under the lock, and messages and the
 * two wait helpers filter it down to complete messages. waitUntil checks its predicate against the
 * shared list under the same mutex each time it is woken, so a message added between checks is
 * still seen.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

//==============================================================================
/**
    An input callback that keeps everything an input port delivers, with the
    thread and source it came with, and lets a test wait for it.
*/
class MidiRecorder : public juce::MidiInputCallback
{
public:
    // One delivery: partial is true only for chunks from handlePartialSysexMessage, bytes is a
    // copy of the raw data, thread is where the callback ran and source is the port pointer it
    // received.
    struct Event
    {
        bool partial = false;
        std::vector<juce::uint8> bytes;
        std::thread::id thread;
        juce::MidiInput* source = nullptr;
    };

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& m) override
    {
        // Copying the raw bytes here means the Event does not depend on the MidiMessage outliving
        // the callback.
        add ({ false, bytesOf (m.getRawData(), m.getRawDataSize()), std::this_thread::get_id(), source });
    }

    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double) override
    {
        // The timestamp is dropped; chunks go into the same list as complete messages, so events()
        // keeps their arrival order.
        add ({ true, bytesOf (data, size), std::this_thread::get_id(), source });
    }

    /** Everything delivered so far, complete and partial. */
    std::vector<Event> events() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A copy is returned so callers can iterate while callbacks keep appending on other
        // threads.
        return recorded;
    }

    /** The complete messages delivered so far. */
    std::vector<std::vector<juce::uint8>> messages() const
    {
        std::vector<std::vector<juce::uint8>> result;

        // events() holds the lock only while copying; the filtering runs on that copy.
        for (const auto& e : events())
            if (! e.partial)
                result.push_back (e.bytes);

        return result;
    }

    /** Waits until at least n complete messages have arrived. */
    bool waitForMessages (size_t n, int timeoutMs = 5000) const
    {
        // Only complete messages count; with n of zero the predicate holds at once and the call
        // returns true without waiting.
        return waitUntil ([n] (const std::vector<Event>& all)
                          {
                              size_t complete = 0;

                              for (const auto& e : all)
                                  complete += e.partial ? 0 : 1;

                              return complete >= n;
                          }, timeoutMs);
    }

    /** Waits until a complete message with these bytes has arrived. */
    bool waitForMessage (const std::vector<juce::uint8>& bytes, int timeoutMs = 5000) const
    {
        // bytes is captured by reference, and the lambda is used only inside waitUntil, before
        // this function returns.
        return waitUntil ([&] (const std::vector<Event>& all)
                          {
                              for (const auto& e : all)
                                  if (! e.partial && e.bytes == bytes)
                                      return true;

                              return false;
                          }, timeoutMs);
    }

    void clear()
    {
        const std::lock_guard<std::mutex> guard (lock);
        recorded.clear();
    }

    static std::vector<juce::uint8> bytesOf (const juce::uint8* data, int size)
    {
        // Copies size bytes starting at data; a size of zero yields an empty vector.
        return { data, data + size };
    }

private:
    void add (Event e)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            recorded.push_back (std::move (e));
        }

        // Notification comes after the lock is released; notify_all wakes every waiter, and each
        // one re-checks its own predicate.
        changed.notify_all();
    }

    bool waitUntil (std::function<bool (const std::vector<Event>&)> done, int timeoutMs) const
    {
        std::unique_lock<std::mutex> guard (lock);
        // The predicate form of wait_for checks done before waiting, so a condition that already
        // holds returns true at once. It returns false only if done still fails when the timeout
        // ends. done runs with the lock held, so it can read recorded directly.
        return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return done (recorded); });
    }

    // mutable so the const readers and waiters can lock and wait.
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<Event> recorded;
};
