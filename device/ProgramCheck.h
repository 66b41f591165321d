#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <mutex>
#include <vector>

#include "device/DeviceEvent.h"
#include "device/ProgramTransmitter.h"

//==============================================================================
/**
    Checks that the instrument holds what was written to it: asks for each
    written slot in turn and compares the dump that comes back byte for byte
    with the program that was sent.

    The answers it waits for are its own: the controller offers it every
    program dump first, and a dump for the awaited slot is taken here (it is
    neither stored nor made the current program). Each answer posts the
    progress (bank, program), the last one the end.

    An answer that never comes is given up by the owner (skipSilentSlot),
    which decides how long silence may last; the slot is reported as not
    answered and the check goes on.

    The message thread starts, skips and cancels; the MIDI input thread
    delivers the dumps; a mutex guards the state.
*/
class ProgramCheck
{
public:
    using Request = std::function<bool (int bank, int program)>;
    using Post = std::function<void (const DeviceEvent& event)>;

    /** The outcome, by slot number (bank x 99 + program). */
    struct Result
    {
        juce::Array<int> differing, unanswered;
        int checked = 0;

        bool allMatch() const noexcept { return differing.isEmpty() && unanswered.isEmpty(); }
    };

    ProgramCheck (Request request, Post post);

    /** Starts checking the slots the dumps were sent to (their records are what must come back). */
    void start (std::vector<ProgramTransmitter::Dump> written);

    /** Takes a program dump when it answers the awaited request (MIDI input thread);
        false when the dump is not the check's. */
    bool received (int bank, int program, const ProgramRecord& record);

    /** Records the awaited slot as not answered and asks for the next. */
    void skipSilentSlot();

    /** Ends the check; later answers are no longer taken. */
    void cancel();

    /** True while answers are awaited. */
    bool isChecking() const;

    /** The slot awaited now, -1 for none. */
    int awaitedSlot() const;

    /** The outcome so far (complete once the end was posted). */
    Result result() const;

private:
    void advanceLocked();

    Request request;
    Post post;

    mutable std::mutex lock;
    std::vector<ProgramTransmitter::Dump> expected;
    size_t next = 0;
    bool checking = false;
    Result outcome;

    JUCE_DECLARE_NON_COPYABLE (ProgramCheck)
};
