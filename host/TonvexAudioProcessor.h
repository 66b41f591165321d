#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "device/MidiCntrState.h"

//==============================================================================
/**
    The object the host creates: a VST3 instrument that makes no sound and
    mirrors a Prophet 12 Module through its own MIDI ports.
*/
class TonvexAudioProcessor : public juce::AudioProcessor
{
public:
    TonvexAudioProcessor();
    ~TonvexAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The device controller, alive for the processor's whole life. */
    MidiCntrState& getController() noexcept { return controller; }

private:
    MidiCntrState controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvexAudioProcessor)
};
