#pragma once

#include <atomic>

//==============================================================================
/**
    The state machine of a bank reception: which program to request next and
    when the reception is over. The dumps drive it: each received program dump
    of the reception asks for the next program until the bank (or the four user
    or factory banks) is complete.

    It ends by itself after its last program, or when cancelled. The answer to a
    request that was still on its way when the reception was cancelled is
    recognised as such (it belongs in its bank slot and is not a program the
    user picked on the instrument).

    The message thread starts and cancels it; the MIDI input thread feeds it
    the dumps; its state is atomic.
*/
class BankReception
{
public:
    enum Operation { singleBank = 0, allUserBanks = 777, allFactoryBanks = 778 };

    struct Step
    {
        bool store = false;       // the dump belongs to a bank slot (not the current program)
        bool progress = false;    // it is a program of the running reception
        bool finished = false;    // the reception ended with it
        int nextBank = -1, nextProgram = -1;   // the request to send, -1 for none
    };

    /** Starts a reception of one bank (operation singleBank) or of the user or factory
        banks from `bank` on; the first request is for (bank, 0). */
    void start (int operation, int bank, int numBanks) noexcept;

    /** What to do with a program dump for (bank, program). */
    Step received (int bank, int program) noexcept;

    /** Ends the reception; the answer to its last request is still recognised. */
    void cancel() noexcept;

    /** True while a reception runs. */
    bool isReceiving() const noexcept { return receiving.load(); }

private:
    bool isLastBank (int bank) const noexcept;

    std::atomic<bool> receiving { false };
    std::atomic<int> operation { -1 }, lastBank { 0 };
    std::atomic<int> awaitedSlot { -1 };   // bank x 256 + program of the request on its way
};
