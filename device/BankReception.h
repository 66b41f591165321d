#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <mutex>
#include "device/midi/MidiProtocol.h"

//==============================================================================
/**
    The state machine of a bank reception: which program to request next and
    when the reception is over. The dumps drive it, but only the dump it waits
    for: each asks for the next program until the bank (or the four user or
    factory banks) is complete. Any other dump (a repeated or late answer, a
    program the instrument sends by itself) is stored in its own slot and
    changes nothing else; while a reception runs no dump is taken as the
    instrument's current program.

    A program that never arrives ends the reception (giveUp); what arrived is
    kept, and the reception can be resumed at that program or after it.

    Answers to what a reception asked for may still come after it ended: for a
    while they are recognised as such (they belong in their bank slots and are
    not programs the user picked on the instrument).

    The message thread starts, cancels and resumes it, the MIDI input thread
    feeds it the dumps and the request watch gives up on programs; a short lock
    keeps each step whole.
*/
class BankReception
{
public:
    enum Operation { singleBank = 0, allUserBanks = 777, allFactoryBanks = 778 };

    /** How long after it was asked for a program's answer still counts as late. */
    static constexpr juce::uint32 lateAnswerMs = 15000;

    struct Step
    {
        bool store = false;       // the dump belongs to a bank slot (not the current program)
        bool progress = false;    // it is the program the reception waited for
        bool finished = false;    // the reception ended with it
        int nextBank = -1, nextProgram = -1;   // the request to send, -1 for none
    };

    /** Starts a reception of one bank (operation singleBank) or of the user or factory
        banks from `bank` on; the first request is for (bank, 0). */
    void start (int operation, int bank, int numBanks);

    /** What to do with a program dump for (bank, program). */
    Step received (int bank, int program);

    /** The program (bank, program) went unanswered: when the reception waits for it, it
        ends and remembers where, and true is returned. */
    bool giveUp (int bank, int program);

    /** Where a reception that gave up goes on: at the missing program, or after it
        (skipMissing). `resumed` is false when there is nothing to resume; `finished` when
        the missing program was the last one and it is skipped. */
    struct Resume
    {
        bool resumed = false, finished = false;
        int bank = -1, program = -1;
    };

    /** Resumes the reception that gave up last (see Resume). */
    Resume resume (bool skipMissing);

    /** Ends the reception; the slot it waited for (bank x 99 + program), -1 for none. */
    int cancel();

    /** True while a reception runs. */
    bool isReceiving() const;

private:
    bool isLastBank (int bank) const noexcept;
    bool nextAfter (int& bank, int& program) const noexcept;
    void await (int bank, int program);
    void finish();

    static constexpr int numSlots = MidiProtocol::numSlots;
    static constexpr int noSlot = -1;

    mutable std::mutex lock;
    bool receiving = false;
    int operation = singleBank, lastBank = 0;
    int awaitedSlot = noSlot;
    int missingSlot = noSlot;
    std::array<juce::uint32, (size_t) MidiProtocol::numBanks * numSlots> askedAt {};
};
