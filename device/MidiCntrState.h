#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <functional>

#include "device/BankReception.h"
#include "device/DeviceEventQueue.h"
#include "device/DeviceFiles.h"
#include "device/HostMidiRouter.h"
#include "device/InstrumentSearch.h"
#include "device/KeyboardState.h"
#include "device/LatencyTable.h"
#include "device/TotalRecall.h"
#include "device/midi/MIDI_PORTS_Control.h"
#include "device/midi/MidiProtocol.h"
#include "device/NrpnAssembler.h"
#include "device/NrpnSender.h"
#include "device/PendingRequests.h"
#include "device/PortChoice.h"
#include "device/ProgramEdit.h"
#include "device/ProgramCheck.h"
#include "device/ProgramTransmitter.h"
#include "device/midi/SysExMessages.h"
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
    and tells the processor and the editor about changes through one event
    queue each, which their own threads drain.

    The jobs are delegated: SysExMessages builds and recognises the SysEx,
    NrpnAssembler and NrpnSender carry NRPN in and out, BankReception runs bank
    receptions, PendingRequests asks again for answers that do not come (on a
    thread of its own), HostMidiRouter carries the MIDI between host and
    instrument, DeviceFiles keeps the files, PortChoice opens and remembers the
    chosen ports, InstrumentSearch looks for the instrument and connects to it,
    LatencyTable holds the per-rate delays and TotalRecall the recall of a
    restored program.

    Threads: the MIDI input thread runs the input callback and the SysEx
    dispatch; the audio thread routes MIDI and applies host automation; the
    message thread runs the editor, files and port choices. No member is
    guarded by a lock of this class: each says which thread writes it, and
    those written by more than one thread are atomic.
*/
class MidiCntrState : public juce::MidiInputCallback
{
public:
    static constexpr int numBanks = MidiProtocol::numBanks;
    static constexpr int numSlots = MidiProtocol::numSlots;
    static constexpr int maxSlot = MidiProtocol::maxSlot;
    static constexpr int numGlobalBytes = 100;

    /** Request kinds of sendRequest. */
    enum RequestKind { programDumpRequest = 5, editBufferRequest = 6, globalRequest = 14, noRequest = 100 };

    /** Bank reception operations. */
    enum TransferOperation { singleBank = BankReception::singleBank,
                             allUserBanks = BankReception::allUserBanks,
                             allFactoryBanks = BankReception::allFactoryBanks };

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
    /** The editor's events: posted from any thread, drained on the message thread. */
    DeviceEventQueue& editorEvents() noexcept { return toEditor; }

    /** The processor's events (the instrument's edits for the host's parameters): posted on
        the MIDI input thread, drained by the processor (audio thread, or message thread
        while no audio runs). */
    DeviceEventQueue& hostEvents() noexcept { return toHost; }

    /** Posts an event to the editor (any thread). */
    void postEvent (const DeviceEvent& event) noexcept { toEditor.post (event); }

    /** The one entry of every change of the current program (any thread): hands the edit to
        the entry installed by the owner (the processor), or commits it here when none is. */
    void applyEdit (const ProgramEdit& edit);

    /** Installs the entry that applyEdit hands edits to (nullptr: none). */
    void setEditEntry (ProgramEditEntry* entry) noexcept { editEntry = entry; }

    /** The controller's part of an edit, called by the entry only: stores the value, sends
        what the instrument needs (nothing for the instrument's own edits) and posts the
        editor's event and, for the instrument's edits, the host's. Returns the value before. */
    int commitEdit (const ProgramEdit& edit);

    /** Drops the instrument messages the host has not taken yet. */
    void clearToHostBuffer() noexcept { router.clearFromInstrument(); }

    //==============================================================================
    /** The program byte, the slot (bank x 99 + program) or the slider or latch value; 0 otherwise. */
    int getValue (int index) const;

    /** Makes a slot the current program through the entry (slot above 791: the current
        location is reloaded); send: bank select and program change go to the instrument;
        notifyHost: the host hears of the new location. */
    void selectProgram (int slot, bool send, bool notifyHost);

    /** Copies the preset bank's entry presetIndex into the current program. */
    void loadPreset();

    /** Stores a program into a bank slot (toBank) or, through the entry, into the current program. */
    void storeProgram (bool toBank, int bank, int program, const ProgramRecord& record);

    //==============================================================================
    /** Posts "off-line" and asks the instrument for its globals; the answer turns it on-line. */
    void requestGlobals();

    /** Sends a SysEx request (5 program, 6 edit buffer, 14 globals, 100 nothing). */
    bool sendRequest (int kind, int bank, int program);

    /** Starts receiving one bank (operation 0) or the user (777) or factory (778) banks. */
    void startBankReception (int operation, int bank);

    /** Ends a bank reception (finished or cancelled). */
    void endBankReception();

    /** Goes on with the reception that ended on a missing program (event transferMissing):
        asks for that program again, or (skipMissing) for the one after it. False when no
        reception ended so. */
    bool resumeBankReception (bool skipMissing);

    /** True while a bank reception runs. */
    bool isReceivingBanks() const { return reception.isReceiving(); }

    //==============================================================================
    /** Wait for an answer before a request is asked again: a program dump takes 0.38 s on a
        DIN cable, and a busy MIDI server may hold a message back for a few periods. */
    static constexpr int answerWaitMs = 1000;
    /** Times an unanswered request is asked again before it is given up. */
    static constexpr int answerRetries = 3;
    /** Pace of the on-line probe once its first retries went unanswered: it goes on while
        the instrument is off-line, so an instrument switched on later is found. */
    static constexpr int slowProbeMs = 4000;

    //==============================================================================
    /** Transmissions: the current bank into bank `bank`, all user banks, all factory banks. */
    enum TransmitOperation { transmitBank = 100, transmitFactoryBanks = 887, transmitUserBanks = 888 };

    /** The dumps a transmission sends: for transmitBank the current bank's programs into
        slots of `bank`; for the others every program of the four banks into its own slot. */
    std::vector<ProgramTransmitter::Dump> transmissionDumps (int operation, int bank);

    /** Sends programs to the instrument's memory, paced for a DIN cable. */
    ProgramTransmitter& getTransmitter() noexcept { return transmitter; }

    /** Asks the instrument for written slots and compares them with what was sent. */
    ProgramCheck& getCheck() noexcept { return check; }

    /** Stores the program into a slot of the plug-in's bank, sends it to the same slot of the
        instrument as a program dump and makes the slot the current location on both sides
        (the current program becomes the record). Returns what was sent, for a check. */
    ProgramTransmitter::Dump writeProgram (int bank, int program, const ProgramRecord& record);

    /** User bank n (0..3) takes the programs of factory bank n + 1; posts the bank change. */
    void loadFactoryIntoUserBank (int userBank);

    /** Every program of user bank n (0..3) becomes the init program; posts the bank change. */
    void initialiseUserBank (int userBank);

    /** User bank n (0..3) takes the programs, slot by slot from the first (at most 99). */
    void loadUserBank (int userBank, const std::vector<ProgramRecord>& programs);

    /** Option "Use Loaded Data": a selection in the bank view loads the plug-in's copy
        instead of selecting the program on the instrument (message thread). */
    bool useLoadedData = false;

    //==============================================================================
    /** Sends a program parameter as NRPN, skipping what the instrument has already selected;
        due delayMs from now (0 or less: at once). False if nothing or not all of it was sent. */
    bool sendParameterNrpn (int index, int value, int delayMs);

    /** Sends a full NRPN (number and value) on the current channel. */
    bool sendNrpn (int number, int value);

    /** Note on (channel 0..16, note 0..127, velocity limited to 127). */
    bool sendNoteOn (int channel, int note, int velocity);
    /** Note off (channel 0..16, note 0..127). */
    bool sendNoteOff (int channel, int note);
    /** A controller on the current channel, in order with the NRPN sends. */
    bool sendController (int controller, int value);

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
    int findPortByName (bool isInput, const juce::String& name) const { return portChoice->findPortByName (isInput, name); }

    /** Chooses the input: 0 = "NONE", k = the k-th device of the system's list. */
    void selectInputPort (int choice) { portChoice->selectInput (choice); }

    /** Chooses the output: 0 = "NONE", k = the k-th device; the output chosen before is closed. */
    void selectOutputPort (int choice) { portChoice->selectOutput (choice); }

    /** Reads (mode 0) or writes (mode 1) the port file. */
    void syncPortFile (int mode) { portChoice->sync (mode == 1); }

    /** Writes the settings block to its file. */
    void saveSettings() { files.saveSettings(); }

    /** The search for the instrument (and the first start's connection). */
    InstrumentSearch& getSearch() noexcept { return *search; }

    /** True when no port was ever chosen (no port file has been written): the instrument is
        looked for at start and connected when exactly one answers. */
    bool isFirstStart() const noexcept { return portChoice->isFirstStart(); }

    /** The port controller. */
    MIDI_PORTS_Control& getPorts() noexcept { return *ports; }
    /** The remembered port names and option (message thread). */
    const juce::StringArray& getPortSettings() const noexcept { return portChoice->getRemembered(); }

    //==============================================================================
    /** The sample rate in use; fixes the index of the per-rate delay. */
    void setSampleRate (int rate) { latency.setSampleRate (rate); }
    /** The sample rate last set. */
    int getSampleRate() const noexcept { return latency.getSampleRate(); }
    /** The index of the per-rate delay (0 for 44.1 kHz .. 5 for 192 kHz). */
    int getRateIndex() const noexcept { return latency.getRateIndex(); }

    /** Forwards host MIDI, absorbs host program changes and hands the instrument's messages
        to the host (audio thread). */
    void routeBlock (juce::MidiBuffer& hostMidi, int numSamples, int rate);

    /** Turns a host message into program selections and editor events (audio thread). */
    void absorbHostEvent (const juce::MidiMessage& message);

    /** Stores the delay mode and table (and writes them into the settings block). */
    void setDelays (int mode, const juce::Array<int>& delays);
    /** The delay table, one entry per sample-rate index. */
    juce::Array<int> getDelays() const { return latency.getDelays(); }
    /** The delay mode (the delays apply below 100). */
    int getDelayMode() const noexcept { return latency.getMode(); }

    //==============================================================================
    /** The parameter table. */
    const ParameterTable& getTable() const noexcept { return table; }
    /** The value-display object. */
    const ParDes& getParDes() const noexcept { return parDes; }
    /** The application-data folder whose "Merrowfold" folder holds the controller's files. */
    const juce::File& getApplicationDataFolder() const noexcept { return applicationDataFolder; }

    /** Bank 0..7 (limited). */
    Bank_Program& getBank (int bank) noexcept { return *banks.getUnchecked (juce::jlimit (0, numBanks - 1, bank)); }
    /** The preset bank, whose current data is the current program. */
    Bank_Program& getProgramBank() noexcept { return *programBank; }
    const Bank_Program& getProgramBank() const noexcept { return *programBank; }
    /** The settings block (message thread). */
    SettingsBlock& getSettings() noexcept { return files.settings; }

    /** A copy of the current program. */
    ProgramRecord currentProgramData() const { return programBank->currentData(); }

    /** The bank of the current program. */
    int getCurrentBank() const noexcept { return currentBank; }
    /** The program number of the current program. */
    int getCurrentProgram() const noexcept { return currentProgram; }
    /** Sets the bank of the current location. */
    void setCurrentBank (int bank) noexcept { currentBank = bank; }
    /** Sets the program number of the current location. */
    void setCurrentProgramNumber (int program) noexcept { currentProgram = program; }

    /** The channel 1..16 of everything sent. */
    int getMidiChannel() const noexcept { return midiChannel; }
    /** Sets the channel (limited to 1..16) and stores it in the settings block. */
    void setMidiChannel (int channel);

    /** Option "Clock ON/OFF". */
    bool isClockOn() const noexcept { return clockOn; }
    /** Sets the clock option and stores it in the settings block. */
    void setClockOn (bool on);

    /** True when a restored project's program goes to the instrument (on unless switched off). */
    bool isTotalRecallOn() const noexcept { return recall.isOn(); }

    /** Switches total recall (kept in the settings block); off also drops a recall still waiting. */
    void setTotalRecallOn (bool on);

    /** Sends a program to the instrument's edit buffer (an edit-buffer dump); false when no
        output is open. */
    bool sendEditBuffer (const ProgramRecord& record);

    /** With total recall on, sends the current program once as an edit-buffer dump: now when
        the instrument is on-line, otherwise when it next comes on-line (it is probed). */
    void recallCurrentProgram();

    /** The on-screen keyboard's octave and velocity (message thread). */
    KeyboardState& getKeyboard() noexcept { return keyboard; }

    /** The preset bank entry the host sees as its program (-1 before one was chosen). */
    std::atomic<int> presetIndex { -1 };
    /** Options "THRU: MIDI In Port -> Host" (stored only) and "THRU: Host -> MIDI Out Port". */
    std::atomic<bool> thruInToHost { false }, thruHostToOut { false };

private:
    //==============================================================================
    void openRememberedPorts();
    void loadOptions();
    void readLastProgramFile();

    void commitProgram (const ProgramEdit& edit);
    void commitSpecial (const ProgramEdit& edit);
    void sendHostController (int hostIndex, int value);
    void storeValue (int index, int value);

    void handleController (int number, int value);
    void handleProgramChange (int program);
    void applyReceivedParameter (int number, int value);
    void postHostValue (int hostIndex, int value);
    void handleProgramDump (const SysExMessages::Parsed& dump);
    void handleEditBufferDump (const SysExMessages::Parsed& dump);
    void handleGlobalDump (const SysExMessages::Parsed& dump);
    void flushSysexBuffer();
    void sendPendingRecall();
    void requestUnanswered (int key);
    void stopWatchingReception();
    int channelNibble() const noexcept { return MIDI_PORTS_Control::channelNibble (midiChannel); }

    //==============================================================================
    // Built at start, read-only afterwards.
    ParameterTable table;
    ParDes parDes;

    // Written by the MIDI input thread (dumps) and the message thread (setGlobal).
    std::array<std::atomic<juce::uint8>, numGlobalBytes> globalData {};
    std::atomic<bool> globalsArrived { false };

    // Set at construction, read on any thread.
    MidiDeviceService& midiService;
    const juce::File applicationDataFolder;

    // Message thread: the settings block, the port choices and the other files.
    DeviceFiles files;

    // Created at start; its send operations are safe on every thread.
    std::unique_ptr<MIDI_PORTS_Control> ports;

    // Message thread only.
    std::unique_ptr<PortChoice> portChoice;
    std::unique_ptr<InstrumentSearch> search;

    // MIDI input thread.
    juce::MemoryBlock sysexBuffer;
    NrpnAssembler nrpnIn;
    int receivedBank = -1;   // bank selected by the instrument's controller 32, for its next program change

    // Audio thread: the bank a host bank select chose for its next program change.
    int hostBank = -1;

    // Written by the audio thread (host automation) and the message thread (editor).
    std::atomic<int> slider1 { 0 }, sliderPress { 0 }, slider2 { 0 }, latch1 { 0 }, latch2 { 0 };

    // Any thread posts; one consumer each drains.
    DeviceEventQueue toEditor { 1 << 16 };
    DeviceEventQueue toHost { 1 << 13 };

    // Written by the audio thread (sample rate) and the message thread (options).
    LatencyTable latency;
    std::atomic<bool> clockOn { false };
    TotalRecall recall;
    std::atomic<int> midiChannel { 1 };

    // Started and cancelled on the message thread, fed on the MIDI input thread.
    BankReception reception;

    // Any thread asks and reports answers; its own thread asks again and gives up.
    PendingRequests requests;

    // Written by every thread that selects a program.
    std::atomic<int> currentBank { 0 }, currentProgram { 0 };

    // Any thread sends; it serialises its own sequences.
    NrpnSender nrpnOut;

    // Started and cancelled on the message thread; the transmitter sends from its own
    // thread, the check is fed on the MIDI input thread.
    ProgramTransmitter transmitter;
    ProgramCheck check;

    // Created at start. Slots and the current program guard themselves (Bank_Program).
    juce::OwnedArray<Bank_Program> banks;
    std::unique_ptr<Bank_Program> programBank;

    // MIDI input thread adds, audio thread takes.
    HostMidiRouter router;

    // Set by the owner before edits arrive, cleared before it goes.
    std::atomic<ProgramEditEntry*> editEntry { nullptr };

    // Message thread (the editor's keyboard).
    KeyboardState keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
