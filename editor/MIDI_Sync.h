#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/RateSlider.h"
#include "controls/StsLabel.h"

//==============================================================================
/**
    The latency part of the MIDI setup: the sample rate in use and the delay
    that timed sends get at that rate, one value per sample rate. It works on
    copies of the controller's values and reports every change of the table.
*/
class MIDI_Sync : public juce::Component
{
public:
    static constexpr int maximumDelayMs = 1000;

    /** Called with the delay mode and the whole delay table after every slider move. */
    std::function<void (int delayMode, const juce::Array<int>& delays)> onDelaysChanged;

    /** A 300x80 panel showing 44100 Hz and 0 ms. */
    MIDI_Sync();

    /** Takes copies of the controller's latency values and shows the rate's delay (without reporting). */
    void setLatencyValues (int mode, int delayMode, int rateIndex, const juce::Array<int>& delays);

    /** The slider was moved to a value: the rate's delay becomes its whole milliseconds. */
    void delayMoved (double value);

    /** "44100 Hz" ... "192000 Hz" for rate indices 0..5, empty otherwise. */
    static juce::String rateText (int rateIndex);

    /** The delay table as last set or moved. */
    const juce::Array<int>& getDelays() const noexcept { return delays; }
    /** The delay slider. */
    RateSlider& getSlider() noexcept { return slider; }
    /** The sample rate label. */
    StsLabel& getRateLabel() noexcept { return rateLabel; }

    void paint (juce::Graphics&) override;

private:
    int mode = 0, delayMode = 0, rateIndex = 0;
    juce::Array<int> delays;
    StsLabel rateLabel;
    RateSlider slider { maximumDelayMs, 164.0f / (float) maximumDelayMs };
    juce::Label caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
