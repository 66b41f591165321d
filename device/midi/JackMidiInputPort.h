#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>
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

    The port listens from the moment it is made: what arrives before start()
    (for example an answer to something sent as soon as the connection was
    made) is kept and delivered first once started. Connected to another
    client's port, it listens at an input of the client's that carries that
    connection only, and goes quiet for good once the connection is lost or
    the server has stopped; never connected, it takes whatever anybody
    connects to the client's first input.
*/
class JackMidiInputPort final : public MidiInputPort,
                                private JackMidiClient::Receiver
{
public:
    /** Opens the port on the client's input; nothing is delivered before start(). */
    JackMidiInputPort (std::shared_ptr<JackMidiClient> client, juce::MidiInputCallback& callback);

    /** Connects another client's port to the client's input; false when that fails.
        Returns once the connection carries messages. */
    bool connectTo (const juce::String& remotePort);

    /** Closes the port and its connection; must not be called from inside the callback. */
    ~JackMidiInputPort() override;

    /** Starts delivering to the callback. */
    void start() override;

    /** Stops delivering; may be called from inside the callback. */
    void stop() override;

    /** False once the connection is lost or the server has stopped (not on the delivery
        thread outside a delivery: the link is set while the port is being opened). */
    bool isUsable() const noexcept;

    /** True once the connection is lost or the server has stopped. */
    bool isLinkLost() const noexcept override { return ! isUsable(); }

private:
    void receiveJackMidi (const juce::uint8* data, int size, double timeSeconds) override;
    void deliverPending() override;
    void push (const juce::uint8* data, int size, double timeSeconds);

    // What arrived before the first start(): guarded by callbackLock.
    struct Pending { std::vector<juce::uint8> bytes; double timeSeconds; };
    std::vector<Pending> pending;
    size_t pendingBytes = 0;

    std::shared_ptr<JackMidiClient> client;
    std::shared_ptr<JackMidiClient::Link> link;
    juce::MidiInputCallback& callback;

    std::recursive_mutex callbackLock;
    std::atomic<bool> started { false }, everStarted { false };
    std::unique_ptr<juce::MidiDataConcatenator> concatenator;

    JUCE_DECLARE_NON_COPYABLE (JackMidiInputPort)
};
