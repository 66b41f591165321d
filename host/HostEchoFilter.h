#pragma once

#include <juce_core/juce_core.h>
#include <array>

#include "device/midi/MidiProtocol.h"

//==============================================================================
/**
    Tells the host's own parameter values from the plug-in's reports coming back.

    Hosts hand back what a plug-in reported: as input parameter changes of the
    next block, or through the edit controller from the thread that read the
    report, often after newer values have arrived from the instrument. Taking
    such a value would send an old value back to the instrument and leave host
    and instrument apart. A value is an echo when it equals the one last
    reported for that parameter while the current program stayed the same, or
    when it arrives while the instrument's gesture on that parameter is open.

    Lock-free: the audio thread, the message thread and the host's other
    threads report and ask at the same time.
*/
class HostEchoFilter
{
public:
    static constexpr int numHostParameters = MidiProtocol::HostIndex::count;

    HostEchoFilter();

    /** The plug-in reported `value` (the parameter's scaled value) under program `generation`. */
    void reported (int hostIndex, int value, juce::uint32 generation) noexcept;

    /** The instrument is changing the parameter: its gesture stays open until `untilMs`
        (millisecond counter). */
    void holdForInstrument (int hostIndex, juce::uint32 untilMs) noexcept;

    /** True when a value the host hands in is the plug-in's own report or arrives while the
        instrument holds the parameter. */
    bool isEcho (int hostIndex, int value, juce::uint32 generation, juce::uint32 nowMs) const noexcept;

    /** The host set a value of its own: the last report no longer stands for the host's value. */
    void accepted (int hostIndex) noexcept;

private:
    static constexpr juce::uint32 none = 0xFFFFFFFF;
    static juce::uint32 pack (int value, juce::uint32 generation) noexcept;

    std::array<std::atomic<juce::uint32>, numHostParameters> lastReport;
    std::array<std::atomic<juce::uint32>, numHostParameters> heldUntil {};

    JUCE_DECLARE_NON_COPYABLE (HostEchoFilter)
};
