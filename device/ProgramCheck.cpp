/*
 * Walks the written dumps one at a time under one mutex. start asks for the first slot; each
 * matching answer or skip records the slot and calls advanceLocked, which asks for the next slot
 * or posts the end and stops checking. The request and post callbacks run with the lock held.
 */
#include "ProgramCheck.h"
#include "device/midi/MidiProtocol.h"

namespace
{
    // Slot numbers as Result reports them: bank 2, program 5 gives 2 * numSlots + 5.
    int slotOf (const ProgramTransmitter::Dump& d) noexcept { return d.bank * MidiProtocol::numSlots + d.program; }
}

ProgramCheck::ProgramCheck (Request r, Post p)
    : request (std::move (r)), post (std::move (p))
{
}

void ProgramCheck::start (std::vector<ProgramTransmitter::Dump> written)
{
    const std::lock_guard<std::mutex> guard (lock);
    expected = std::move (written);
    next = 0;
    outcome = {};
    // An empty list never enters checking and posts the end at once, so the owner always gets an
    // end.
    checking = ! expected.empty();

    if (checking)
        request (expected.front().bank, expected.front().program);
    else
        post (DeviceEvent::transferEnd());
}

bool ProgramCheck::received (int bank, int program, const ProgramRecord& record)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (! checking)
        return false;

    const auto& awaited = expected[next];

    // A dump for any other slot is left to the controller, and the awaited slot stays awaited.
    if (awaited.bank != bank || awaited.program != program)
        return false;

    if (record != awaited.record)
        outcome.differing.add (slotOf (awaited));

    ++outcome.checked;
    post (DeviceEvent::transferProgress (bank, program));
    advanceLocked();
    return true;
}

void ProgramCheck::skipSilentSlot()
{
    const std::lock_guard<std::mutex> guard (lock);

    if (! checking)
        return;

    outcome.unanswered.add (slotOf (expected[next]));
    advanceLocked();
}

void ProgramCheck::advanceLocked()
{
    if (++next < expected.size())
    {
        request (expected[next].bank, expected[next].program);
        return;
    }

    checking = false;
    post (DeviceEvent::transferEnd());
}

void ProgramCheck::cancel()
{
    const std::lock_guard<std::mutex> guard (lock);
    checking = false;
}

bool ProgramCheck::isChecking() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return checking;
}

int ProgramCheck::awaitedSlot() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return checking ? slotOf (expected[next]) : -1;
}

ProgramCheck::Result ProgramCheck::result() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return outcome;
}
