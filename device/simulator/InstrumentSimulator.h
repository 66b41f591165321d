#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "device/midi/VirtualMidiSink.h"
#include "device/simulator/LossyLink.h"
#include "model/ParameterTable.h"
#include "model/ProgramPacking.h"

namespace juce { class MidiDataConcatenator; }
class VirtualMidiConnection;
class VirtualMidiService;
class VirtualMidiSource;

//==============================================================================
/**
    A stand-in for the instrument, reachable through an input and an output
    device named "Prophet 12 Simulator" on a VirtualMidiService.

    It keeps what the instrument keeps (an edit buffer, eight banks of 99
    programs filled from the factory programs, 100 global bytes with the values
    of a new instrument), answers the instrument's SysEx requests, and applies
    what it receives: NRPN edits of program parameters and globals, bank select
    plus program change, program and edit-buffer dumps. It listens and sends on
    the MIDI channel of its global 2 (0 = every channel, sending on channel 1).

    Everything received is handled on the simulator's own thread and recorded
    for tests. Tests can also use it as a person at the instrument: turning
    knobs, playing notes, picking programs; and as a faulty instrument: slow
    like a DIN cable, silent, sending dumps that are cut short, or behind a
    lossy link that drops, repeats or delays some of what it sends.
*/
class InstrumentSimulator : private VirtualMidiSink
{
public:
    static constexpr const char* deviceName = "Prophet 12 Simulator";
    static constexpr int numBanks = 8;
    static constexpr int numGlobals = 100;

    /** Adds the simulator's input and output device to the service. */
    explicit InstrumentSimulator (VirtualMidiService& service);

    /** Takes the devices off the service; ports still open on them go quiet. */
    ~InstrumentSimulator() override;

    /** The identifier of the input device through which the simulator's messages arrive. */
    juce::String getInputIdentifier() const;

    /** The identifier of the output device that reaches the simulator. */
    juce::String getOutputIdentifier() const;

    //==============================================================================
    /** Sends at the pace of a 31250-baud cable (320 microseconds a byte), or at once. */
    void setPaced (bool shouldBePaced);

    /** A silent instrument still applies what it receives but answers no request. */
    void setSilent (bool shouldBeSilent);

    /** Cuts this many bytes off the packed data of every dump it sends (0: whole dumps). */
    void setDumpTruncation (int bytesMissing);

    /** Drops, repeats or delays one message in N of what it sends, as a MIDI server that
        misses periods does (LossyLink); Fault::none sends everything as it is. */
    void setLossyLink (const LossyLink::Settings& settings);

    /** Messages dropped, repeated or delayed since the lossy link was set. */
    int lossyFaults() const;

    /** A faulty memory: every program dump stored into this slot keeps one wrong byte
        (a negative bank or program: every slot stores faithfully). */
    void setFaultySlot (int bank, int programNumber);

    //==============================================================================
    /** A copy of the edit buffer. */
    ProgramRecord editBuffer() const;

    /** A copy of program p of bank b (the init program outside 8 x 99). */
    ProgramRecord program (int bank, int programNumber) const;

    /** Overwrites program p of bank b. */
    void storeProgram (int bank, int programNumber, const ProgramRecord& record);

    /** Global k (0 outside 0..99). */
    int globalValue (int k) const;

    /** Sets global k without sending anything. */
    void setGlobalValue (int k, int value);

    /** The bank and program last selected. */
    int currentBank() const;
    int currentProgram() const;

    //==============================================================================
    /** Every message received and handled so far, in order. */
    juce::Array<juce::MidiMessage> receivedMessages() const;

    /** Forgets the messages received so far. */
    void clearReceivedMessages();

    /** Waits until at least this many messages have been received and handled. */
    bool waitForMessages (int count, int timeoutMs) const;

    //==============================================================================
    /** Turns the knob of program parameter 0..1023: applies it and sends NRPN 99, 98, 6, 38.
        False (and nothing sent) for a parameter without a knob. */
    bool turnKnob (int index, int value);

    /** Plays a note. */
    void playNote (int note, int velocity);

    /** Releases a note. */
    void releaseNote (int note);

    /** Selects a program on the panel: loads it and sends controller 32 and the program change. */
    void pickProgram (int bank, int programNumber);

    /** Sends a controller on the simulator's channel. */
    void sendController (int controller, int value);

    /** Sends a 14-bit pitch bend (8192 = centre). */
    void sendPitchBend (int value);

    /** Sends channel pressure. */
    void sendChannelPressure (int value);

    /** Sends polyphonic pressure for a note. */
    void sendPolyPressure (int note, int value);

    /** Sends bytes as they are, for malformed or unfinished messages. */
    void sendRaw (const std::vector<juce::uint8>& bytes);

private:
    class Receiver;

    void receiveMidiBytes (const juce::uint8* data, int size) override;
    void run();
    bool waitForBytes (std::vector<juce::uint8>& bytes);

    void handleMessage (const juce::MidiMessage&);
    void handleChannelMessage (const juce::MidiMessage&);
    void handleController (int controller, int value);
    void applyNrpn (int number, int value);
    void selectProgram (int bank, int programNumber);
    std::vector<juce::uint8> handleSysEx (const juce::uint8* data, int size);
    std::vector<juce::uint8> handleInstrumentSysEx (const juce::uint8* data, int size);
    void storeDump (int bank, int programNumber, const juce::uint8* packed);
    void record (const juce::MidiMessage&);

    void answer (const std::vector<juce::uint8>& bytes);
    std::vector<juce::uint8> programDump (int bank, int programNumber) const;
    std::vector<juce::uint8> editBufferDump() const;
    std::vector<juce::uint8> globalDump() const;
    std::vector<juce::uint8> identityReply() const;
    std::vector<juce::uint8> dumpMessage (std::vector<juce::uint8> header, const ProgramRecord& record) const;

    void send (const juce::MidiMessage&);
    void transmit (const juce::uint8* bytes, int size);
    int channel() const;
    juce::uint8 deviceId() const;
    bool listensTo (int messageChannel) const;
    static bool isProgramSlot (int bank, int programNumber);

    //==============================================================================
    VirtualMidiService& service;
    const ParameterTable table;
    std::shared_ptr<VirtualMidiSource> source;
    std::shared_ptr<VirtualMidiConnection> connection;
    juce::String inputIdentifier, outputIdentifier;

    mutable std::mutex stateLock;
    ProgramRecord edit {};
    std::vector<ProgramRecord> banks;
    std::array<juce::uint8, numGlobals> globals {};
    int bank = 0, programNumber = 0, pendingBank = 0;

    // Touched only by the simulator's thread.
    int nrpnMsb = 0, nrpnLsb = 0, valueMsb = 0;
    std::unique_ptr<juce::MidiDataConcatenator> assembler;

    LossyLink lossy;
    std::atomic<bool> silent { false };
    std::atomic<int> dumpTruncation { 0 };
    std::atomic<int> faultySlot { -1 };

    mutable std::mutex receivedLock;
    mutable std::condition_variable receivedChanged;
    juce::Array<juce::MidiMessage> received;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<std::vector<juce::uint8>> queue;
    bool quitting = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (InstrumentSimulator)
};
