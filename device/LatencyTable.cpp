/*
 * Limits the per-sample-rate delay table to 0..maxDelayMs and picks the entry for the rate in use;
 * rateIndex is worked out once in setSampleRate, so currentDelay on the audio thread only reads
 * atomics.
 */
#include "LatencyTable.h"

namespace
{
    int rateIndexOf (int rate) noexcept
    {
        switch (rate)
        {
            case 48000:  return 1;
            case 88200:  return 2;
            case 96000:  return 3;
            case 176400: return 4;
            case 192000: return 5;
            // 44100 and any rate not listed here, such as 32000, use index 0.
            default:     return 0;
        }
    }
}

void LatencyTable::load (const juce::Array<int>& delays)
{
    set (0, delays);
}

juce::Array<int> LatencyTable::set (int mode, const juce::Array<int>& delays)
{
    delayMode = mode;
    juce::Array<int> limited;

    for (int i = 0; i < SettingsBlock::numDelays; ++i)
    {
        // Array's operator[] gives 0 past the end, so a table shorter than numDelays fills the
        // remaining entries with 0; 1500 becomes 1000.
        limited.add (juce::jlimit (0, maxDelayMs, delays[i]));
        delayTable[(size_t) i] = limited.getLast();
    }

    return limited;
}

juce::Array<int> LatencyTable::getDelays() const
{
    juce::Array<int> delays;

    for (const auto& d : delayTable)
        delays.add (d.load());

    return delays;
}

void LatencyTable::setSampleRate (int rate)
{
    sampleRate = rate;
    rateIndex = rateIndexOf (rate);
}

int LatencyTable::currentDelay() const noexcept
{
    const int index = rateIndex;

    // A mode of 100 or more turns every delay off; at 96000 Hz with mode 0 the entry at index 3
    // applies.
    if (delayMode < 100 && juce::isPositiveAndBelow (index, (int) delayTable.size()))
        return delayTable[(size_t) index];

    return 0;
}
