#pragma once

#include <atomic>

//==============================================================================
/**
    "Total Recall": whether a restored project's program goes to the instrument,
    and a recall waiting for the instrument to come on-line.

    The message thread asks for a recall; it is sent there at once when the
    instrument is on-line, or by whichever thread next sees it come on-line
    (the MIDI input thread, with the global dump). Exactly one of them takes it.
*/
class TotalRecall
{
public:
    /** True unless switched off. */
    bool isOn() const noexcept { return on; }

    /** Switches recall; off also drops a recall still waiting. */
    void setOn (bool shouldBeOn) noexcept
    {
        on = shouldBeOn;

        if (! shouldBeOn)
            pending = false;
    }

    /** Marks the current program to be sent; false (and nothing marked) when recall is off. */
    bool request() noexcept
    {
        if (! on)
            return false;

        pending = true;
        return true;
    }

    /** True once for the thread that should send the waiting recall. */
    bool take() noexcept { return pending.exchange (false) && on; }

private:
    std::atomic<bool> on { true }, pending { false };
};
