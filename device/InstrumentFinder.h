#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <condition_variable>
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

    Other devices hear nothing but the identity request. The search runs on a
    thread of its own and is time-boxed; the result is handed to the message
    thread. Deleting the finder stops the search, and no result arrives after.
*/
class InstrumentFinder : private juce::Thread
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

    /** True for an identity reply of a Prophet 12 Module (maker 01, family 2B 00). */
    static bool isModuleIdentityReply (const juce::uint8* data, int size) noexcept;

private:
    class InputTap;
    struct Shared;

    void run() override;
    std::vector<Match> search();

    MidiDeviceService& service;
    std::shared_ptr<Shared> shared;
    std::atomic<bool> searching { false };

    std::mutex answerLock;
    std::condition_variable answerArrived;
    std::vector<int> answeringInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentFinder)
};
