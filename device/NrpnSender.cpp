/*
 * Turns parameter edits into NRPN control changes through one sink, remembering the selected
 * parameter and the last data bytes so that repeats skip what the instrument already holds. Every
 * path takes the spin lock, and all sends are timed by lastDueMs, so a due time never moves
 * earlier than the last one given. A dropped message or a direct selection resets lastParameter to
 * -1, which forces a full four-controller sequence on the next parameter send.
 */
#include "NrpnSender.h"
#include "device/midi/MidiProtocol.h"

NrpnSender::NrpnSender (Sink s) : sink (std::move (s)) {}

bool NrpnSender::sendPairs (const int (*pairs)[2], int numPairs, int channel, double dueMs)
{
    // Called with the lock held. Nothing goes out before what was sent ahead of it.
    lastDueMs = juce::jmax (lastDueMs, dueMs);
    const auto status = (juce::uint8) (MidiProtocol::controlChange | (channel & 0x0F));

    for (int i = 0; i < numPairs; ++i)
    {
        const juce::uint8 bytes[] = { status, (juce::uint8) (pairs[i][0] & 0x7F), (juce::uint8) (pairs[i][1] & 0x7F) };

        // A dropped message leaves the instrument's selection unknown, so the memory is cleared;
        // earlier pairs of the sequence may already have gone out.
        if (! sink (bytes, 3, lastDueMs))
        {
            lastParameter = -1;
            return false;
        }
    }

    return true;
}

bool NrpnSender::sendParameter (int parameter, int number, int value, int channel, double dueMs)
{
    using namespace MidiProtocol;
    // Splits value into 7-bit halves: 1000 gives MSB 7, LSB 104.
    const int valueMsb = value / 128, valueLsb = value - valueMsb * 128;
    const juce::SpinLock::ScopedLockType sl (lock);

    if (parameter != lastParameter)
    {
        // The selection bytes rely on sendPairs masking to 7 bits: number 300 selects 2 and 44.
        const int pairs[][2] = { { nrpnMsb, number >> 7 }, { nrpnLsb, number }, { dataEntryMsb, valueMsb }, { dataEntryLsb, valueLsb } };
        lastParameter = parameter;

        if (! sendPairs (pairs, 4, channel, dueMs))
            return false;

        lastMsb = valueMsb;
    }
    else if (valueMsb != lastMsb)
    {
        const int pairs[][2] = { { dataEntryMsb, valueMsb }, { dataEntryLsb, valueLsb } };

        if (! sendPairs (pairs, 2, channel, dueMs))
            return false;

        lastMsb = valueMsb;
    }
    else if (valueLsb != lastLsb)
    {
        // Only the LSB changed: controller 38 alone completes the change, since the instrument
        // keeps the selection and the MSB.
        const int pairs[][2] = { { dataEntryLsb, valueLsb } };

        if (! sendPairs (pairs, 1, channel, dueMs))
            return false;
    }
    else
    {
        return true;
    }

    lastLsb = valueLsb;
    return true;
}

bool NrpnSender::sendNumber (int number, int value, int channel, double dueMs)
{
    using namespace MidiProtocol;
    const int pairs[][2] = { { nrpnMsb, number / 128 }, { nrpnLsb, number % 128 }, { dataEntryMsb, value / 128 }, { dataEntryLsb, value % 128 } };

    const juce::SpinLock::ScopedLockType sl (lock);
    const bool sent = sendPairs (pairs, 4, channel, dueMs);
    // Cleared even on success, because the instrument now holds a selection that no parameter
    // index names.
    lastParameter = -1;
    return sent;
}

bool NrpnSender::sendController (int controller, int value, int channel, double dueMs)
{
    const juce::uint8 bytes[] = { (juce::uint8) (MidiProtocol::controlChange | (channel & 0x0F)),
                                  (juce::uint8) (controller & 0x7F), (juce::uint8) (value & 0x7F) };
    return sendMessage (bytes, 3, dueMs);
}

bool NrpnSender::sendMessage (const juce::uint8* bytes, int size, double dueMs)
{
    const bool movesTarget = size >= 2 && (bytes[0] & 0xF0) == MidiProtocol::controlChange
                             && MidiProtocol::movesDataEntryTarget (bytes[1]);

    const juce::SpinLock::ScopedLockType sl (lock);
    lastDueMs = juce::jmax (lastDueMs, dueMs);
    const bool sent = sink (bytes, size, lastDueMs);

    if (movesTarget || ! sent)
        lastParameter = -1;

    return sent;
}

void NrpnSender::forget()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    lastParameter = -1;
}
