#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TonvexAudioProcessor;

//==============================================================================
/**
    One of the 882 parameters the host automates. It holds no value of its own:
    every call goes to the processor's index-based parameter operations, so that
    the host, the editor and the instrument all see the one model.
*/
class HostParameter : public juce::AudioProcessorParameter
{
public:
    HostParameter (TonvexAudioProcessor& owner, int hostIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;

    /** The host parameter index 0..881. */
    int getHostIndex() const noexcept { return hostIndex; }

private:
    TonvexAudioProcessor& owner;
    const int hostIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
