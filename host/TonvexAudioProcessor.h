#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "device/MidiCntrState.h"
#include "host/BypassParameter.h"
#include "host/ClockGenerator.h"

class HostParameter;
class PluginMidiServices;

//==============================================================================
/**
    The object the host creates: a VST3 instrument that makes no sound and
    mirrors a Prophet 12 Module through its own MIDI ports.

    Towards the host it offers 882 automatable parameters (the program's
    parameters of both layers and six special ones, then every MIDI controller,
    key pressure, pitch bend and channel pressure), 99 programs (the preset
    bank) and the state chunks. On the audio thread it turns the transport into
    MIDI clock, forwards host MIDI to the instrument and hands the instrument's
    messages to the host.
*/
class TonvexAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public CableListener,
                             private juce::Timer,
                             public juce::ChangeBroadcaster
{
public:
    static constexpr int numHostParameters = 882;
    static constexpr int numProgramHostParameters = 624;
    static constexpr int firstControllerHostIndex = 624;
    static constexpr int firstKeyPressureHostIndex = 752;
    static constexpr int pitchBendHostIndex = 880;
    static constexpr int channelPressureHostIndex = 881;
    static constexpr int numHostPrograms = 99;

    /** A plug-in instance: MIDI devices of its own (system, JACK, simulator) and the
        user's data folder. */
    TonvexAudioProcessor();

    /** An instance on the given MIDI service (which must outlive it) and the data
        folder inside the given application-data folder. */
    TonvexAudioProcessor (MidiDeviceService& midiService, const juce::File& applicationDataFolder);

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

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;

    /** A host change of parameter h to the normalised value x. */
    void setParameter (int hostIndex, float newValue) override;

    /** The normalised value of parameter h. */
    float getParameter (int hostIndex) override;

    /** The name the host shows for parameter h. */
    const juce::String getParameterName (int hostIndex) override;

    /** The text of parameter h's current value. */
    const juce::String getParameterText (int hostIndex) override;

    /** The text parameter h would show at the normalised value x. */
    juce::String hostParameterText (int hostIndex, float normalisedValue);

    /** The largest value of parameter h (the scale of its normalised value). */
    int hostParameterMaximum (int hostIndex) const;

    /** The normalised value a host resets parameter h to: a program parameter's value in the
        init program; volume 100, pitch bend centred and every other controller 0. */
    float hostParameterDefault (int hostIndex) const;

    //==============================================================================
    /** Every parameter change (editor, program selection, instrument) arrives here. */
    void cableValueChanged (int index, int value, bool final, bool applySideEffects, bool postEvent) override;

    /** Takes the changes the instrument made and reports them to the host. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The device controller, alive for the processor's whole life. */
    MidiCntrState& getController() noexcept { return controller; }

    /** The format's bypass switch, kept out of automation. */
    juce::AudioProcessorParameter* getBypassParameter() const override { return &bypass; }

    /** The last known value of a controller-side host parameter (624..881). */
    int getControllerValue (int hostIndex) const noexcept;

private:
    TonvexAudioProcessor (std::unique_ptr<PluginMidiServices> ownServices, MidiDeviceService* midiService,
                          const juce::File& applicationDataFolder);

    //==============================================================================
    void timerCallback() override;
    void beginGesture (int hostIndex);
    void endGesture (int hostIndex);
    void reportValue (int hostIndex, float normalisedValue);
    void reportControllerValue (int hostIndex, int value);
    void applyControllerParameter (int hostIndex, int value);
    int scaledProgramValue (int parameter, float normalisedValue) const;
    juce::String slotText (int slot);
    void updateHostPosition();

    //==============================================================================
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    std::unique_ptr<PluginMidiServices> ownMidiServices;   // null when the owner passed a service
    MidiCntrState controller;
    std::array<std::atomic<int>, numHostParameters> controllerValues {};
    std::array<bool, numHostParameters> gestureOpen {};
    juce::Array<juce::uint16> pendingGestureEnds;
    ClockGenerator clock;
    juce::MidiBuffer clockBuffer;
    juce::SpinLock clockLock;
    juce::Array<HostParameter*> hostParameters;
    mutable BypassParameter bypass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvexAudioProcessor)
};
