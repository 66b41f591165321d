#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

#include "device/LockFreeQueue.h"

//==============================================================================
/**
    The plug-in's MIDI routing between the host and the instrument, apart from
    what the device controller makes of the messages.

    Towards the instrument it decides what host MIDI passes through (everything
    but program changes and the NRPN and bank controllers, of every size).
    Towards the host it keeps what the instrument played: the MIDI input thread
    adds messages stamped with their arrival time, and the audio thread takes
    them into its block, spread over the block in the order and at the relative
    times they arrived. Messages older than 500 ms when the host takes them are
    dropped, and when the host stops taking them the oldest make room.

    No lock and no allocation on either thread after construction.
*/
class HostMidiRouter
{
public:
    /** How long the host has to take a message of the instrument. */
    static constexpr juce::uint32 keepMs = 500;

    HostMidiRouter();

    /** False for program changes and the NRPN/bank controllers (6, 32, 38, 98, 99). */
    static bool passesThru (const juce::uint8* data, int size) noexcept;

    /** Adds a short message of the instrument for the host (MIDI input thread). */
    void addFromInstrument (const juce::MidiMessage& message, juce::uint32 stampMs) noexcept;

    /** Drops whatever the host has not taken. */
    void clearFromInstrument() noexcept;

    /** Adds the instrument's messages to the host's block (audio thread). */
    void takeIntoBlock (juce::MidiBuffer& hostMidi, int numSamples);

private:
    struct Message
    {
        juce::uint32 stampMs = 0;
        juce::uint8 size = 0;
        juce::uint8 bytes[3] {};
    };

    static constexpr size_t capacity = 4096;

    LockFreeQueue<Message> fromInstrument { capacity };
    std::vector<Message> taken;   // audio thread only

    JUCE_DECLARE_NON_COPYABLE (HostMidiRouter)
};
