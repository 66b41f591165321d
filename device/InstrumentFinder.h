#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "device/midi/MidiDeviceService.h"

//==============================================================================
/**
    Looks for the instrument among every MIDI port the service lists: it sends
    the universal identity request on one output at a time and notes which
    input answers as a Prophet 12 Module while that output's turn lasts.

    Other devices hear nothing but the identity request. The search is
    time-boxed and runs on the message thread in short timer steps (the
    system's MIDI ports are listed and opened there only, as the controller
    does), so it never blocks that thread; answers arrive on the ports' own
    threads and are only noted. Deleting the finder ends the search without
    a result.
*/
class InstrumentFinder : private juce::Timer
{
public:
    /** How long each output's turn lasts at most, and the whole search. */
    static constexpr int answerWindowMs = 300, timeLimitMs = 5000;

    /** How long a freshly opened port is given before anything goes through it. */
    static constexpr int settleMs = 40;

    /** A device as the service lists it. */
    struct Port
    {
        juce::String name, identifier;
    };

    /** An input and an output through which the instrument answered. */
    struct Match
    {
        Port input, output;
    };

    explicit InstrumentFinder (MidiDeviceService& service);
    ~InstrumentFinder() override;

    /** Starts a search unless one runs; done gets every answering pair, on the message thread. */
    void start (std::function<void (std::vector<Match>)> done);

    /** True from start() until the result has been handed over. */
    bool isSearching() const noexcept { return searching; }

    //==============================================================================
    /** The universal identity request, to every device on the cable: F0 7E 7F 06 01 F7. */
    static juce::MidiMessage identityRequest();

    /** The pair a first start connects to: the one instrument that answered, a real one before
        the simulated instrument; nullptr when none answered or several real ones did. */
    static const Match* firstStartChoice (const std::vector<Match>& matches) noexcept;

    /** True for the ports of the simulated instrument (in process or as a program of its own). */
    static bool isSimulator (const Match& match) noexcept;

    /** True for an identity reply of a Prophet 12 Module (maker 01, family 2B 00). */
    static bool isModuleIdentityReply (const juce::uint8* data, int size) noexcept;

private:
    class InputTap;
    enum class Step { settleInputs, openOutput, settleOutput, listen };

    void timerCallback() override;
    void openNextOutput();
    void endTurn();
    void finish();
    void closeAll();
    double now() const;

    MidiDeviceService& service;
    std::function<void (std::vector<Match>)> done;
    bool searching = false;

    juce::Array<juce::MidiDeviceInfo> inputDevices, outputDevices;
    std::vector<std::unique_ptr<InputTap>> taps;
    std::unique_ptr<MidiOutputPort> output;
    int outputIndex = -1;
    Step step = Step::settleInputs;
    double startedMs = 0.0, stepEndsMs = 0.0;
    std::vector<Match> matches;

    // Written by the input ports' threads, read by the timer.
    std::mutex answerLock;
    std::vector<int> answeringInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentFinder)
};
