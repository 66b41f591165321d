#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include "JackMidiClient.h"
#include "MidiOutputPort.h"

//==============================================================================
/**
    An open output on a JACK client, sending through an output port of the
    client's and its timed queue (the port of its link, which no other link
    uses, or the client's first output without one); the process callback
    plays the part of the sending thread of a system port.

    A JACK MIDI event carries a whole message, so a SysEx written in pieces
    through sendMessageNow (as long dumps are) is gathered here and queued
    whole once its F7 arrives. Timed blocks never wait: without room in the
    queue a message is dropped. sendMessageNow waits a little for room, as a
    direct write waits for the wire.

    Opened on a link, the port sends nothing once the connection is lost or the
    server has stopped; opened without one, it sends to whoever is connected.
*/
class JackMidiOutputPort final : public MidiOutputPort
{
public:
    /** Opens the port on the client's output (and the link's connection, if any). */
    JackMidiOutputPort (std::shared_ptr<JackMidiClient> client, std::shared_ptr<JackMidiClient::Link> link);

    /** Closes the port's connection. */
    ~JackMidiOutputPort() override;

    /** Queues the message for the next period; SysEx pieces are joined first. */
    void sendMessageNow (const juce::MidiMessage&) override;

    /** Queues every event of the buffer at start + sample x 1000 / samplesPerSecond ms. */
    void sendBlockOfMessages (const juce::MidiBuffer&, double millisecondCounterToStartAt,
                              double samplesPerSecondForBuffer) override;

    /** Drops every queued message that has not gone out yet. */
    void clearAllPendingMessages() override;

    /** Lets timed messages go out at their times. */
    void startBackgroundThread() override;

    /** Drops what is queued and holds timed messages until started again. */
    void stopBackgroundThread() override;

    /** False once the connection is lost or the server has stopped. */
    bool isUsable() const noexcept;

    /** True once the connection is lost or the server has stopped. */
    bool isLinkLost() const noexcept override { return ! isUsable(); }

private:
    void queueNow (const juce::uint8* data, int size);
    void gatherSysEx (const juce::uint8* data, int size);

    std::shared_ptr<JackMidiClient> client;
    std::shared_ptr<JackMidiClient::Link> link;
    JackMidiOutputQueue& queue;

    std::mutex sysexLock;
    std::vector<juce::uint8> sysex;

    JUCE_DECLARE_NON_COPYABLE (JackMidiOutputPort)
};
