#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "device/CableListener.h"
#include "device/ChangeEvents.h"
#include "device/InstrumentFinder.h"
#include "device/midi/MIDI_PORTS_Control.h"
#include "device/MidiCntrStateListener.h"
#include "device/storage/PortFile.h"
#include "device/storage/SettingsBlock.h"
#include "device/stateListener.h"
#include "model/Bank_Program.h"
#include "model/ParDes.h"
#include "model/ParameterTable.h"

//==============================================================================
/**
    The plug-in's model of the instrument and its link to it.

    It owns the parameter table, the current program (the current data of the
    "Program Bank"), the eight banks, the instrument's global data, the MIDI
    options and the ports. It receives everything the instrument sends (it is
    the input port's callback), sends everything that goes to the instrument,
    and tells the processor and the editor about changes through listener lists
    and two queues that the message thread takes whole.

    Threads: the MIDI input thread runs the input callback and the SysEx
    dispatch; the audio thread routes MIDI and applies host automation; the
    message thread runs the editor, files and port choices.
*/
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numBanks = 8;
    static constexpr int numSlots = 99;
    static constexpr int maxSlot = numBanks * numSlots - 1;
    static constexpr int numGlobalBytes = 100;

    /** Request kinds of sendRequest. */
    enum RequestKind { programDumpRequest = 5, editBufferRequest = 6, globalRequest = 14, noRequest = 100 };

    /** Bank reception operations. */
    enum TransferOperation { singleBank = 0, allUserBanks = 777, allFactoryBanks = 778 };

    /** Builds the model, loads the settings, banks and port file from the data folder
        inside the application-data folder and opens the remembered ports of the service.
        The service must outlive the controller. */
    MidiCntrState (MidiDeviceService& midiService, const juce::File& applicationDataFolder);

    /** Saves the settings block and the bank store, then closes the ports. */
    ~MidiCntrState() override;

    //==============================================================================
    /** The open input port's callback (MIDI input thread). */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** Flushes a SysEx that was cut short to the dispatcher. */
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double time) override;

    /** Dispatches one complete SysEx message from the instrument. */
    void handleSysEx (const juce::MemoryBlock& message);

    //==============================================================================
    /** Appends an editor event and tells the MidiCntrStateListeners (last registered first). */
    void postEvent (juce::uint32 code);

    /** Appends an editor event and tells the stateListeners (last registered first). */
    void postStateEvent (juce::uint32 code);

    /** Takes every queued editor event, oldest first. */
    juce::Array<juce::uint32> takeEvents();

    /** Takes every parameter change received from the instrument (index << 16 | value). */
    juce::Array<juce::uint32> takeReceivedChanges();

    /** Takes every controller-side value received from the instrument (host index << 16 | value,
        host indices 624..881: controllers, key pressure, pitch bend, channel pressure). */
    juce::Array<juce::uint32> takeReceivedControllerValues();

    void addCableListener (CableListener*);
    void removeCableListener (CableListener*);
    void addMidiCntrStateListener (MidiCntrStateListener*);
    void removeMidiCntrStateListener (MidiCntrStateListener*);
    void addStateListener (stateListener*);
    void removeStateListener (stateListener*);

    /** Reports an edit to every CableListener (with side effects and an event). Called off the
        message thread (a program change from the instrument), the report is deferred to it. */
    void notifyChange (int index, int value, bool final);

    /** Takes the reports notifyChange deferred to the message thread (index << 16 | value). */
    juce::Array<juce::uint32> takeDeferredNotifications();

    /** Adds a message from the instrument for the host, stamped with its arrival time in ms;
        messages more than 500 ms older than it are dropped. */
    void addToHostBuffer (const juce::MidiMessage& message, juce::uint32 stampMs);

    /** Drops the instrument messages the host has not taken yet. */
    void clearToHostBuffer();

    //==============================================================================
    /** Sets a program byte (0..1023), the program location (1024) or a slider or latch (1025..1029). */
    void setValue (int index, int value);

    /** The program byte, the slot (bank x 99 + program) or the slider or latch value; 0 otherwise. */
    int getValue (int index) const;

    /** A value set by the host, already scaled: stored, sent and posted. */
    void setParameterFromHost (int index, int value);

    /** Makes a slot the current program (slot above 791: the current location is reloaded). */
    void selectProgram (int slot, bool send, bool notifyHost);

    /** Copies the preset bank's entry presetIndex into the current program. */
    void loadPreset();

    /** Stores a program into a bank slot (toBank) or into the current program. */
    void storeProgram (bool toBank, int bank, int program, const ProgramRecord& record);

    //==============================================================================
    /** Posts "off-line" and asks the instrument for its globals; the answer turns it on-line. */
    void requestGlobals();

    /** Sends a SysEx request (5 program, 6 edit buffer, 14 globals, 100 nothing). */
    void sendRequest (int kind, int bank, int program);

    /** Starts receiving one bank (operation 0) or the user (777) or factory (778) banks. */
    void startBankReception (int operation, int bank);

    /** Ends a bank reception (finished or cancelled). */
    void endBankReception();

    bool isReceivingBanks() const noexcept { return receivingBanks; }

    //==============================================================================
    /** Sends a program parameter as NRPN, skipping what the instrument has already selected. */
    void sendParameterNrpn (int index, int value, int delayMs, double rate);

    /** Sends a full NRPN (number and value) on the current channel. */
    void sendNrpn (int number, int value);

    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int controller, int value);

    /** The current per-sample-rate delay in milliseconds (0 when off). */
    int currentDelay() const noexcept;

    //==============================================================================
    /** Global k as last received or set. */
    int getGlobal (int k) const noexcept;

    /** Clamps, stores and sends global k (NRPN 1024 + k) when it changed. */
    void setGlobal (int k, int value);

    /** True once a global dump has arrived since the last probe. */
    bool globalsReceived() const noexcept { return globalsArrived; }

    //==============================================================================
    /** Finds a system device by exact name: 1-based position, 0 for none or a name under 3 characters. */
    int findPortByName (bool isInput, const juce::String& name) const;

    /** Chooses the input: 0 = "NONE", k = the k-th device of the system's list. */
    void selectInputPort (int choice);

    /** Chooses the output; "NONE" is only remembered, the open output stays in use. */
    void selectOutputPort (int choice);

    /** Reads (mode 0) or writes (mode 1) the port file. */
    void syncPortFile (int mode);

    /** Writes the settings block to its file. */
    void saveSettings();

    /** Looks for the instrument on every port; done gets the answering pairs on the message thread.
        While a search runs, done waits for its result. */
    void findInstrument (std::function<void (std::vector<InstrumentFinder::Match>)> done);

    /** Chooses the input and output of a pair the search found and remembers them; false when
        either device has gone meanwhile. */
    bool connectTo (const InstrumentFinder::Match& match);

    /** True when no port file existed at start: the instrument is looked for once and connected
        when exactly one answers. */
    bool isFirstStart() const noexcept { return firstStart; }

    /** The finder of the last search, nullptr before the first. */
    const InstrumentFinder* getFinder() const noexcept { return finder.get(); }

    MIDI_PORTS_Control& getPorts() noexcept { return *ports; }
    const juce::StringArray& getPortSettings() const noexcept { return portFile.settings; }

    //==============================================================================
    /** The sample rate in use; fixes the index of the per-rate delay. */
    void setSampleRate (int rate);
    double getSampleRate() const noexcept { return sampleRate; }
    int getRateIndex() const noexcept { return rateIndex; }
    void setBlockSize (int size) noexcept { blockSize = size; }

    /** Forwards host MIDI, absorbs host program changes and hands the instrument's messages to the host. */
    void routeBlock (juce::MidiBuffer& hostMidi, int numSamples, int rate);

    /** False for program changes and the NRPN/bank controllers (6, 32, 38, 98, 99). */
    static bool passesHostThru (const juce::MidiMessage& message);

    /** Turns a host message into program selections and editor events. */
    void absorbHostEvent (const juce::MidiMessage& message);

    /** Stores the delay mode and table (and writes them into the settings block). */
    void setDelays (int mode, const juce::Array<int>& delays);
    juce::Array<int> getDelays() const;
    int getDelayMode() const noexcept { return delayMode; }

    //==============================================================================
    const ParameterTable& getTable() const noexcept { return table; }
    const ParDes& getParDes() const noexcept { return parDes; }
    /** The application-data folder whose "Merrowfold" folder holds the controller's files. */
    const juce::File& getApplicationDataFolder() const noexcept { return applicationDataFolder; }

    Bank_Program& getBank (int bank) noexcept { return *banks.getUnchecked (juce::jlimit (0, numBanks - 1, bank)); }
    Bank_Program& getProgramBank() noexcept { return *programBank; }
    SettingsBlock& getSettings() noexcept { return settings; }

    /** A copy of the current program. */
    ProgramRecord currentProgramData() const { return programBank->currentData(); }

    int getCurrentBank() const noexcept { return currentBank; }
    int getCurrentProgram() const noexcept { return currentProgram; }
    void setCurrentBank (int bank) noexcept { currentBank = bank; }
    void setCurrentProgramNumber (int program) noexcept { currentProgram = program; }

    int getMidiChannel() const noexcept { return midiChannel; }
    void setMidiChannel (int channel);

    bool isClockOn() const noexcept { return clockOn; }
    void setClockOn (bool on);

    /** True when a restored project's program goes to the instrument (on unless switched off). */
    bool isTotalRecallOn() const noexcept { return totalRecallOn; }

    /** Switches total recall (kept in the settings block); off also drops a recall still waiting. */
    void setTotalRecallOn (bool on);

    /** With total recall on, sends the current program once as an edit-buffer dump: now when
        the instrument is on-line, otherwise when it next comes on-line (it is probed). */
    void recallCurrentProgram();

    std::atomic<int> presetIndex { -1 };
    std::atomic<bool> thruInToHost { false }, thruHostToOut { false };
    int keyboardOctave = 2, keyboardVelocity = 100;
    bool useLoadedData = false;

    std::atomic<int> slider1Sent { 0 }, sliderPressSent { 0 }, slider2Sent { 0 };

    /** Guards the to-host buffer and the listener lists. */
    juce::CriticalSection controllerLock;

private:
    //==============================================================================
    void openRememberedPorts();
    void loadBanks();
    void saveBanks();
    void readLastProgramFile();

    template <typename Listener> void addTo (juce::Array<Listener*>& list, Listener* l);
    template <typename Listener> void removeFrom (juce::Array<Listener*>& list, Listener* l);
    void handleNrpnController (int controller, int value);
    void queueReceivedChange (int index, int value);
    void queueControllerValue (int hostIndex, int value);
    void forwardToHost (const juce::MidiMessage& message);
    void handleProgramDump (const juce::uint8* bytes, int size, bool withLocation);
    void handleGlobalDump (const juce::uint8* bytes, int size);
    void continueBankReception (int bank, int program);
    void flushSysexBuffer();
    void selectSlotWithSend (int slot);
    void sendPendingRecall();
    int channelNibble() const noexcept { return MIDI_PORTS_Control::channelNibble (midiChannel); }

    //==============================================================================
    ParameterTable table;
    ParDes parDes;

    std::array<std::atomic<juce::uint8>, numGlobalBytes> globalData {};
    std::atomic<bool> globalsArrived { false };

    SettingsBlock settings;
    PortFile portFile;
    std::unique_ptr<MIDI_PORTS_Control> ports;

    // Message thread only.
    bool firstStart = false;
    std::unique_ptr<InstrumentFinder> finder;
    std::vector<std::function<void (std::vector<InstrumentFinder::Match>)>> findWaiters;

    juce::MemoryBlock sysexBuffer;

    std::atomic<int> slider1 { 0 }, sliderPress { 0 }, slider2 { 0 }, latch1 { 0 }, latch2 { 0 };

    juce::SpinLock eventLock, changesLock;
    juce::Array<juce::uint32> eventQueue, spareEvents, receivedChanges, receivedControllerValues, deferredNotifications;
    juce::CriticalSection takeEventsLock;

    double sampleRate = 44100.0;
    std::atomic<int> blockSize { 0 };
    std::atomic<int> delayMode { 0 };
    std::array<std::atomic<int>, SettingsBlock::numDelays> delayTable {};
    std::atomic<int> rateIndex { 0 };
    std::atomic<bool> clockOn { false };
    std::atomic<bool> totalRecallOn { true }, recallPending { false };
    std::atomic<int> midiChannel { 1 };

    std::atomic<bool> transferInProgress { false }, receivingBanks { false };
    std::atomic<int> transferOperation { -1 };

    std::atomic<int> currentBank { 0 }, currentProgram { 0 };

    // What the instrument last received through sendParameterNrpn: a run of edits
    // of one parameter sends the selection once and then only the changed bytes.
    juce::SpinLock nrpnSendLock;
    int lastNrpnParameter = -1, lastNrpnMsb = 0, lastNrpnLsb = 0;

    // NRPN assembly from the instrument (255 = nothing selected yet).
    int nrpnSelectMsb = 255, nrpnSelectLsb = 255, nrpnValueMsb = 0, nrpnValueLsb = 0;

    // Set at construction, read on any thread.
    MidiDeviceService& midiService;
    const juce::File applicationDataFolder;

    juce::OwnedArray<Bank_Program> banks;
    std::unique_ptr<Bank_Program> programBank;

    // The banks' slot data as read from the bank store (message thread): what
    // differs from it at tear-down is this instance's to write.
    juce::MemoryBlock loadedBanks;

    juce::MidiBuffer toHostBuffer;

    juce::Array<CableListener*> cableListeners;
    juce::Array<stateListener*> stateListeners;
    juce::Array<MidiCntrStateListener*> midiCntrStateListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
