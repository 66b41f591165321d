/*
 * Stores, per host parameter, the last reported value packed with its program generation, plus a
 * deadline until which the instrument holds the parameter; isEcho checks that deadline before the
 * report, and every method ignores indices outside the range.
 */
#include "HostEchoFilter.h"

HostEchoFilter::HostEchoFilter()
{
    for (auto& r : lastReport)
        r = none;
}

// The generation is masked to 15 bits, so the top bit stays 0 and no packed value can equal none;
// value 64 under generation 3 packs to 0x00030040.
juce::uint32 HostEchoFilter::pack (int value, juce::uint32 generation) noexcept
{
    // Values are at most 14 bits; the generation only has to differ from the last one.
    return ((generation & 0x7FFF) << 16) | ((juce::uint32) value & 0xFFFF);
}

void HostEchoFilter::reported (int hostIndex, int value, juce::uint32 generation) noexcept
{
    if (juce::isPositiveAndBelow (hostIndex, numHostParameters))
        lastReport[(size_t) hostIndex] = pack (value, generation);
}

void HostEchoFilter::holdForInstrument (int hostIndex, juce::uint32 untilMs) noexcept
{
    if (juce::isPositiveAndBelow (hostIndex, numHostParameters))
        heldUntil[(size_t) hostIndex] = juce::jmax ((juce::uint32) 1, untilMs);
}

bool HostEchoFilter::isEcho (int hostIndex, int value, juce::uint32 generation, juce::uint32 nowMs) const noexcept
{
    if (! juce::isPositiveAndBelow (hostIndex, numHostParameters))
        return false;

    const auto until = heldUntil[(size_t) hostIndex].load();

    // The signed difference keeps the hold working when the millisecond counter wraps.
    if (until != 0 && (juce::int32) (until - nowMs) > 0)
        return true;

    return lastReport[(size_t) hostIndex].load() == pack (value, generation);
}

void HostEchoFilter::accepted (int hostIndex) noexcept
{
    if (juce::isPositiveAndBelow (hostIndex, numHostParameters))
        lastReport[(size_t) hostIndex] = none;
}
