#pragma once

#include <juce_core/juce_core.h>
#include <mutex>
#include <optional>
#include <random>

//==============================================================================
/**
    What a MIDI server that misses periods does to messages, made reproducible:
    one message in N (on average, drawn from a seeded generator) is dropped,
    sent twice, or held back with everything behind it for longer than the
    plug-in waits for an answer. The same seed and the same messages give the
    same faults on every machine.

    Any thread may ask for the fault of its next message.
*/
class LossyLink
{
public:
    enum class Fault { none, drop, repeat, delay };

    struct Settings
    {
        Fault fault = Fault::none;
        int oneIn = 0;              // one message in this many (on average); 0 or less: none
        juce::uint32 seed = 1;
    };

    /** How long a delayed message is held back: more than the plug-in's wait for an answer,
        so the request is asked again and the answer then arrives twice. */
    static constexpr int delayMs = 1500;

    /** Reads "drop:N", "repeat:N" or "delay:N" (N at least 1); nullopt and a reason otherwise. */
    static std::optional<Settings> parse (const juce::String& text, juce::String& error);

    /** The fault's name as parse() reads it. */
    static juce::String nameOf (Fault fault);

    /** Starts over with these settings (the generator restarts from the seed). */
    void configure (const Settings& settings);

    /** The fault to apply to the next message. */
    Fault next();

    /** Faults applied since the last configure(). */
    int faultsApplied() const;

private:
    mutable std::mutex lock;
    Settings settings;
    std::mt19937 generator { 1 };
    int faults = 0;
};
