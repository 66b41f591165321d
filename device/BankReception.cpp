/*
 * Keeps the state of a reception that walks slot by slot through one or more banks, where slot =
 * bank x numSlots + program. start sets the first awaited slot and received advances it. giveUp
 * remembers the awaited slot as missing and stops, and resume restarts there or just after it.
 * start, received, giveUp, resume, cancel and isReceiving take the mutex, and await and finish run
 * with it held.
 */
#include "BankReception.h"

namespace
{
    // With allUserBanks the walk stops at bank 3 even when numBanks would allow more.
    constexpr int lastUserBank = 3;
}

void BankReception::start (int op, int bank, int numBanks)
{
    const std::lock_guard<std::mutex> guard (lock);
    operation = op;
    lastBank = numBanks - 1;
    missingSlot = noSlot;
    receiving = true;
    await (bank, 0);
}

bool BankReception::isLastBank (int bank) const noexcept
{
    if (operation == allUserBanks)
        return bank == lastUserBank || bank >= lastBank;

    if (operation == allFactoryBanks)
        return bank >= lastBank;

    return true;
}

// Moves to the next program, wrapping to program 0 of the next bank, and returns false only after
// the last program of the last bank.
bool BankReception::nextAfter (int& bank, int& program) const noexcept
{
    if (program < numSlots - 1)
    {
        ++program;
        return true;
    }

    if (isLastBank (bank))
        return false;

    ++bank;
    program = 0;
    return true;
}

void BankReception::await (int bank, int program)
{
    awaitedSlot = bank * numSlots + program;

    // Stamps are at least 1, since 0 in askedAt means the slot was never asked for.
    if (juce::isPositiveAndBelow (awaitedSlot, (int) askedAt.size()))
        askedAt[(size_t) awaitedSlot] = juce::jmax (1u, juce::Time::getMillisecondCounter());
}

void BankReception::finish()
{
    receiving = false;
    awaitedSlot = noSlot;
}

BankReception::Step BankReception::received (int bank, int program)
{
    const std::lock_guard<std::mutex> guard (lock);
    const int slot = bank * numSlots + program;
    Step step;

    if (! receiving || slot != awaitedSlot)
    {
        // Not the program the reception waits for: a repeated or late answer to one of
        // its requests is stored; any other dump is the instrument's own, unless a
        // reception runs.
        const auto asked = juce::isPositiveAndBelow (slot, (int) askedAt.size()) ? askedAt[(size_t) slot] : 0u;
        // Unsigned subtraction keeps the age right across the millisecond counter's wrap.
        step.store = receiving || (asked != 0 && juce::Time::getMillisecondCounter() - asked < lateAnswerMs);
        return step;
    }

    step.store = true;
    step.progress = true;

    if (nextAfter (bank, program))
    {
        step.nextBank = bank;
        step.nextProgram = program;
        await (bank, program);
    }
    else
    {
        step.finished = true;
        finish();
    }

    return step;
}

bool BankReception::giveUp (int bank, int program)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (! receiving || bank * numSlots + program != awaitedSlot)
        return false;

    missingSlot = awaitedSlot;
    finish();
    return true;
}

BankReception::Resume BankReception::resume (bool skipMissing)
{
    const std::lock_guard<std::mutex> guard (lock);
    Resume result;

    if (receiving || missingSlot == noSlot)
        return result;

    int bank = missingSlot / numSlots, program = missingSlot % numSlots;
    missingSlot = noSlot;
    result.resumed = true;

    // Skipping moves one slot past the missing one; if that was the last slot, the reception ends
    // without starting again.
    if (skipMissing && ! nextAfter (bank, program))
    {
        result.finished = true;
        return result;
    }

    receiving = true;
    await (bank, program);
    result.bank = bank;
    result.program = program;
    return result;
}

int BankReception::cancel()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Returns the slot still awaited, or noSlot if none was, so the caller knows which request
    // went unanswered.
    const int waitedFor = receiving ? awaitedSlot : noSlot;
    finish();
    return waitedFor;
}

bool BankReception::isReceiving() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return receiving;
}
