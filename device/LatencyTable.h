#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

#include "device/storage/SettingsBlock.h"

//==============================================================================
/**
    The delay before what the plug-in sends is due at the instrument, one entry
    per sample rate (44.1 kHz .. 192 kHz), and the rate in use.

    The audio thread sets the rate and reads the delay; the message thread sets
    the table from the MIDI page. Every member is atomic.
*/
class LatencyTable
{
public:
    /** The latency slider's range: delays outside it (a damaged settings file) are limited to it. */
    static constexpr int maxDelayMs = 1000;

    /** Takes a stored table (limited) with mode 0. */
    void load (const juce::Array<int>& delays);

    /** Takes the mode and a table from the MIDI page; returns the table as limited. */
    juce::Array<int> set (int mode, const juce::Array<int>& delays);

    /** The table, one entry per sample-rate index. */
    juce::Array<int> getDelays() const;
    /** The delay mode (the delays apply below 100). */
    int getMode() const noexcept { return delayMode; }

    /** The sample rate in use; fixes the index of the delay that applies. */
    void setSampleRate (int rate);
    /** The sample rate last set. */
    int getSampleRate() const noexcept { return sampleRate; }
    /** The index of the delay (0 for 44.1 kHz .. 5 for 192 kHz). */
    int getRateIndex() const noexcept { return rateIndex; }

    /** The delay of the rate in use in milliseconds (0 when off). */
    int currentDelay() const noexcept;

private:
    std::atomic<int> sampleRate { 44100 };
    std::atomic<int> delayMode { 0 };
    std::array<std::atomic<int>, SettingsBlock::numDelays> delayTable {};
    std::atomic<int> rateIndex { 0 };
};
