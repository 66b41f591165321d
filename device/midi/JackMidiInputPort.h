#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <memory>
#include <mutex>
#include "JackMidiClient.h"
#include "MidiInputPort.h"

namespace juce { class MidiDataConcatenator; }

//==============================================================================
/**
    An open input on a JACK client: what arrives at the client's input port
    reaches the callback, between start() and stop(), on the client's delivery
    thread, exactly as from any other port: complete messages through
    handleIncomingMidiMessage (source nullptr), a SysEx that a sender split
    over several events joined again, and the SysEx gathered so far through
    handlePartialSysexMessage while it is still arriving.

    Opened on a link, the port goes quiet for good once the connection is lost
    or the server has stopped; opened without one, it takes whatever anybody
    connects to the client.
*/
class JackMidiInputPort final : public MidiInputPort,
                                private JackMidiClient::Receiver
{
public:
    /** Opens the port; nothing is delivered before start(). */
    JackMidiInputPort (std::shared_ptr<JackMidiClient> client,
                       std::shared_ptr<JackMidiClient::Link> link,
                       juce::MidiInputCallback& callback);

    /** Closes the port and its connection; must not be called from inside the callback. */
    ~JackMidiInputPort() override;

    /** Starts delivering to the callback. */
    void start() override;

    /** Stops delivering; may be called from inside the callback. */
    void stop() override;

    /** False once the connection is lost or the server has stopped. */
    bool isUsable() const noexcept;

private:
    void receiveJackMidi (const juce::uint8* data, int size, double timeSeconds) override;

    std::shared_ptr<JackMidiClient> client;
    std::shared_ptr<JackMidiClient::Link> link;
    juce::MidiInputCallback& callback;

    std::recursive_mutex callbackLock;
    std::atomic<bool> started { false };
    std::unique_ptr<juce::MidiDataConcatenator> concatenator;

    JUCE_DECLARE_NON_COPYABLE (JackMidiInputPort)
};
