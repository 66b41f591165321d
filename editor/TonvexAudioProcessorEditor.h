#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TonvexAudioProcessor;

//==============================================================================
/**
    The editor window the host opens for the plug-in.
*/
class TonvexAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TonvexAudioProcessorEditor (TonvexAudioProcessor&);
    ~TonvexAudioProcessorEditor() override;

    /** Paints the panel. */
    void paint (juce::Graphics&) override;

private:
    TonvexAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvexAudioProcessorEditor)
};
