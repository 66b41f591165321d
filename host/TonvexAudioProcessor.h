#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "device/LockFreeQueue.h"
#include "device/MidiCntrState.h"
#include "device/ProgramEdit.h"
#include "host/EditHistory.h"
#include "host/BypassParameter.h"
#include "host/ClockGenerator.h"
#include "host/HostEchoFilter.h"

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
                             public ProgramEditEntry,
                             private juce::Timer
{
public:
    static constexpr int numHostParameters = MidiProtocol::HostIndex::count;
    static constexpr int numProgramHostParameters = MidiProtocol::HostIndex::numProgramParameters;
    static constexpr int firstControllerHostIndex = MidiProtocol::HostIndex::firstController;
    static constexpr int firstKeyPressureHostIndex = MidiProtocol::HostIndex::firstKeyPressure;
    static constexpr int pitchBendHostIndex = MidiProtocol::HostIndex::pitchBend;
    static constexpr int channelPressureHostIndex = MidiProtocol::HostIndex::channelPressure;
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
    /** The one entry of every change of the current program, from any thread (the editor,
        undo and compare on the message thread, host automation on the audio thread, the
        instrument's edits on the MIDI input thread): the controller stores it, sends what the
        instrument needs and posts the editor's event; the host hears of it (at once with a
        gesture on the host's own thread, else with the next block); the history gets it
        through a lock-free queue that the message thread drains. On the audio and MIDI
        threads it neither waits nor allocates. */
    void applyEdit (const ProgramEdit& edit) override;

    /** The edits until endEditGesture form one step of the history (a drag). */
    void beginEditGesture();
    /** Ends the step that beginEditGesture started. */
    void endEditGesture();

    /** The current program's undo history (message thread). */
    EditHistory& getHistory() noexcept { return *history; }
    /** Undoes the last step (leaving compare first); false when there was none. */
    bool undo();
    /** Redoes the last undone step (leaving compare first); false when there was none. */
    bool redo();

    /** True while the stored program stands in for the edited one. */
    bool isComparing() const noexcept { return comparing; }
    /** Switches between the edited program and the program stored in its slot; the instrument
        follows with an edit-buffer dump, and switching back restores the edits exactly. */
    void setComparing (bool shouldCompare);

    /** Hands the changes the entry queued to the history (message thread); an edit while
        comparing leaves compare mode. */
    void takeEditNotes();

    /** Reports the instrument's edits waiting in the controller's host queue to the host
        (audio thread in processBlock; the message thread while no audio runs). */
    void reportInstrumentEdits (bool onAudioThread);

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
    /** What the history needs of one change: copied into the queue by the entry. */
    struct EditNote
    {
        ProgramEdit::Origin origin = ProgramEdit::Origin::editor;
        bool wholeProgram = false;
        int index = 0, before = 0, after = 0, slot = 0;
        juce::uint32 timeMs = 0;
        ProgramRecord program {};
    };

    void timerCallback() override;
    void applyParameterEdit (const ProgramEdit& edit);
    void applyProgramEdit (const ProgramEdit& edit);
    void applyControllerEdit (const ProgramEdit& edit);
    void reportEdit (int hostIndex, float normalisedValue, bool endsGesture);
    void reportProgram (const ProgramRecord& before, const ProgramRecord& after);
    void queueNote (const EditNote& note);
    void recordNote (const EditNote& note);
    int currentSlot() const noexcept;
    void beginGesture (int hostIndex);
    void endGesture (int hostIndex);
    void holdGesture (int hostIndex);
    void endDueGestures (juce::uint32 nowMs);
    void reportValue (int hostIndex, float normalisedValue);
    void reportInstrumentEdit (const DeviceEvent& event, bool onAudioThread);
    void reportDueValues();
    void wrapTouchedInGestures (bool callHost);
    int scaledHostValue (int hostIndex, float normalisedValue) const;
    juce::uint32 programGenerationOf (int hostIndex) const noexcept;
    int scaledProgramValue (int parameter, float normalisedValue) const;
    juce::String slotText (int slot);
    void updateHostPosition();

    //==============================================================================
    // Audio thread.
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    ClockGenerator clock;
    juce::MidiBuffer clockBuffer;

    // Made in the constructor (null when the owner passed a service); the controller uses it.
    std::unique_ptr<PluginMidiServices> ownMidiServices;

    // Alive for the processor's whole life; thread-safe by its own rules.
    MidiCntrState controller;

    // Written by the audio thread (host automation, the instrument's values) and the message thread.
    std::array<std::atomic<int>, numHostParameters> controllerValues {};

    // The host parameters the instrument changed since the message thread last wrapped
    // them in a gesture (none, held, final): set by whichever thread reported the value.
    enum Touch : juce::uint8 { untouched = 0, touchedHeld = 1, touchedFinal = 2 };
    std::array<std::atomic<juce::uint8>, numHostParameters> touched {};

    // Values the audio thread hands the host with its next block, for a change made where
    // the host may not be called (a message thread the host does not own).
    std::array<std::atomic<bool>, numHostParameters> reportDue {};

    // What the plug-in reported and what the instrument holds: keeps the host's echoes out.
    HostEchoFilter echoes;

    // Message thread: the gestures open on the host's parameters and when each is due to
    // end (millisecond counter, 0 = not held). Hosts take gestures on their own UI thread only.
    std::array<bool, numHostParameters> gestureOpen {};
    std::array<juce::uint32, numHostParameters> gestureEndDue {};

    // When the audio thread last reported the instrument's edits (millisecond counter).
    std::atomic<juce::uint32> lastAudioReportMs { 0 };

    // Message thread: the undo history and the edited program while the stored one is compared.
    std::unique_ptr<EditHistory> history;
    bool comparing = false;
    ProgramRecord editedWhileComparing {};

    // Any thread pushes the changes of the entry; the message thread hands them to the history.
    // When it overflows, the history starts again from the current program.
    LockFreeQueue<EditNote> editNotes { 256 };
    std::atomic<bool> editNotesLost { false };

    // Created in the constructor, read-only afterwards.
    juce::Array<HostParameter*> hostParameters;
    mutable BypassParameter bypass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvexAudioProcessor)
};
