#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

//==============================================================================
/**
    An open MIDI output port with a timed queue emptied by a sending thread of
    its own, as a JUCE MidiOutput has. Destroying the port closes it.
*/
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** Writes the message at once, on the calling thread. */
    virtual void sendMessageNow (const juce::MidiMessage&) = 0;

    /** Queues the buffer: an event at sample s goes out at start + s x 1000 / samplesPerSecond ms. */
    virtual void sendBlockOfMessages (const juce::MidiBuffer&, double millisecondCounterToStartAt,
                                      double samplesPerSecondForBuffer) = 0;

    /** Drops every queued message that has not gone out yet. */
    virtual void clearAllPendingMessages() = 0;

    /** Starts the thread that sends queued messages at their times. */
    virtual void startBackgroundThread() = 0;

    /** Stops the sending thread; messages still queued are dropped. */
    virtual void stopBackgroundThread() = 0;

    /** True once the connection under the port has gone away for good (its device
        vanished or the server stopped); such a port sends nothing more. */
    virtual bool isLinkLost() const noexcept { return false; }
};
