#include "BankReception.h"
#include "device/midi/MidiProtocol.h"

namespace
{
    constexpr int slotKey (int bank, int program) noexcept { return bank * 256 + program; }
    constexpr int lastUserBank = 3;
}

void BankReception::start (int op, int bank, int numBanks) noexcept
{
    operation = op;
    lastBank = numBanks - 1;
    awaitedSlot = slotKey (bank, 0);
    receiving = true;
}

bool BankReception::isLastBank (int bank) const noexcept
{
    const int op = operation;

    if (op == allUserBanks)
        return bank == lastUserBank || bank >= lastBank;

    if (op == allFactoryBanks)
        return bank >= lastBank;

    return true;
}

BankReception::Step BankReception::received (int bank, int program) noexcept
{
    Step step;

    if (! receiving)
    {
        // The answer to a request of a reception that was cancelled meanwhile.
        int expected = slotKey (bank, program);
        step.store = awaitedSlot.compare_exchange_strong (expected, -1);
        return step;
    }

    step.store = true;
    step.progress = true;

    if (program < MidiProtocol::numSlots - 1)
    {
        step.nextBank = bank;
        step.nextProgram = program + 1;
    }
    else if (! isLastBank (bank))
    {
        step.nextBank = bank + 1;
        step.nextProgram = 0;
    }
    else
    {
        step.finished = true;
        receiving = false;
        operation = -1;
    }

    awaitedSlot = step.finished ? -1 : slotKey (step.nextBank, step.nextProgram);
    return step;
}

void BankReception::cancel() noexcept
{
    receiving = false;
    operation = -1;
}
