#pragma once

#include <juce_core/juce_core.h>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "device/DeviceEvent.h"
#include "model/ProgramPacking.h"

//==============================================================================
/**
    Sends programs to the instrument's memory as program dumps, one after the
    other at the pace of a 31250-baud DIN cable: dump n leaves when dump n - 1
    has had the time to cross the cable, plus a short pause in which the
    instrument stores it. Nothing is handed to the port faster than the cable
    takes it, so no buffer on the way overflows and the instrument keeps up.

    Each dump sent posts its progress (bank, program); the end is posted once
    the last dump has crossed the cable. A cancelled transmission posts
    nothing more.

    The message thread starts and cancels; the dumps leave from the
    transmitter's own thread.
*/
class ProgramTransmitter
{
public:
    /** One program and the slot of the instrument it goes to. */
    struct Dump
    {
        int bank = 0, program = 0;
        ProgramRecord record {};
    };

    using Send = std::function<bool (const juce::MemoryBlock& message)>;
    using Post = std::function<void (const DeviceEvent& event)>;

    /** A byte on a DIN cable: ten bits at 31250 baud. */
    static constexpr double microsecondsPerByte = 320.0;
    /** The pause after each dump for the instrument to store it. */
    static constexpr double storePauseMs = 12.0;

    /** The time from one dump to the next: the wire time of a program dump plus the pause. */
    static double dumpIntervalMs() noexcept;

    ProgramTransmitter (Send send, Post post);
    ~ProgramTransmitter();

    /** Starts sending the dumps in order; false (nothing started) while a transmission runs
        or when there is nothing to send. */
    bool start (std::vector<Dump> dumps);

    /** Stops after the dump on its way; nothing more is posted. */
    void cancel();

    /** True from start until the end was posted or the transmission was cancelled. */
    bool isSending() const noexcept { return sending.load(); }

    /** Changes the time from one dump to the next (tests that need no real cable). */
    void setDumpIntervalMs (double ms) noexcept { interval = ms; }

    /** What the last transmission was given to send. */
    std::vector<Dump> lastDumps() const;

private:
    void run (double startMs);
    bool waitUntil (double dueMs);
    void join();

    Send send;
    Post post;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<Dump> dumps;
    bool cancelled = false;
    std::atomic<bool> sending { false };
    std::atomic<double> interval { dumpIntervalMs() };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ProgramTransmitter)
};
