/*
 * Turns "fault:N" text into settings and then decides, message by message, whether that fault
 * applies, counting each fault it applies. configure(), next() and faultsApplied() all take the
 * same mutex. A reconfigure therefore never lands between a draw and its count, and the count
 * always belongs to the current seed.
 */
#include "LossyLink.h"

std::optional<LossyLink::Settings> LossyLink::parse (const juce::String& text, juce::String& error)
{
    const auto name = text.upToFirstOccurrenceOf (":", false, false).trim();
    const auto number = text.fromFirstOccurrenceOf (":", false, false).trim();
    Settings settings;

    // The three names differ, so at most one matches; when none does, the fault stays none and the
    // text is refused below.
    for (const auto fault : { Fault::drop, Fault::repeat, Fault::delay })
        if (name == nameOf (fault))
            settings.fault = fault;

    if (settings.fault == Fault::none)
    {
        error = "unknown fault \"" + name + "\" (drop, repeat or delay)";
        return std::nullopt;
    }

    // Digits only, at most nine of them and at least 1, so getIntValue stays inside int: "drop:-3"
    // and "drop:0" are refused, and "drop:007" reads as 7.
    if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 9 || number.getIntValue() < 1)
    {
        error = "\"" + text + "\" needs one message in N, N a whole number from 1 (for example " + name + ":20)";
        return std::nullopt;
    }

    settings.oneIn = number.getIntValue();
    return settings;
}

juce::String LossyLink::nameOf (Fault fault)
{
    switch (fault)
    {
        case Fault::drop:   return "drop";
        case Fault::repeat: return "repeat";
        case Fault::delay:  return "delay";
        case Fault::none:   break;
    }

    return "none";
}

void LossyLink::configure (const Settings& s)
{
    const std::lock_guard<std::mutex> guard (lock);
    settings = s;
    generator.seed (s.seed);
    faults = 0;
}

LossyLink::Fault LossyLink::next()
{
    const std::lock_guard<std::mutex> guard (lock);

    if (settings.fault == Fault::none || settings.oneIn <= 0)
        return Fault::none;

    // The generator's raw output is the same everywhere; a distribution's need not be.
    if (generator() % (std::uint32_t) settings.oneIn != 0)
        return Fault::none;

    // With oneIn 20, only raw values that are multiples of 20 pass, so on average one message in
    // 20 gets the fault.
    ++faults;
    return settings.fault;
}

int LossyLink::faultsApplied() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return faults;
}
