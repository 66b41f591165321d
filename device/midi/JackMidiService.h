#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include "JackMidiClient.h"
#include "MidiDeviceService.h"

//==============================================================================
/**
    MIDI devices behind a JACK (or PipeWire-JACK) server, listed after the
    devices of another service (the system's, for the plug-in) whose ports it
    opens on their behalf.

    The service is one JACK client. Its devices are the other clients' MIDI
    ports by their full JACK names ("client:port"): those that send are input
    devices, those that receive are output devices. Opening a device connects
    a port of ours, which no other open device shares, to it; closing the
    port removes the connection.

    libjack is loaded at run time. Without it, or without a running server,
    the service lists only the other service's devices; the client is made
    when a server is first found, and made again after a server that went away
    is back. Clients are opened and closed on the JackClientKeeper's thread
    only: no call of the service waits for libjack to open or close one,
    except that the very first listing waits a moment for the first attempt.
*/
class JackMidiService : public MidiDeviceService
{
public:
    /** Identifiers of JACK devices start with this, so they never meet another service's. */
    static constexpr const char* identifierPrefix = "jack:";

    /** The client's name: the plug-in's. */
    static constexpr const char* clientName = "Prophet 12 Mdl Tonvex";

    /** A service on the given server (empty: the default one), listing another service's devices first. */
    explicit JackMidiService (MidiDeviceService* listedFirst = nullptr,
                              JackLibrary& library = JackLibrary::getShared(),
                              const juce::String& serverName = {});

    ~JackMidiService() override;

    //==============================================================================
    /** The other service's inputs, then the JACK ports that send. */
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;

    /** The other service's outputs, then the JACK ports that receive. */
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;

    /** Connects a JACK port to our input, or passes the identifier on to the other service. */
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

    /** Connects our output to a JACK port, or passes the identifier on to the other service. */
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

    //==============================================================================
    /** True when a server runs and the client is on it; without a client, one is asked for
        (on the keeper's thread) and a later call tells. */
    bool isServerRunning();

    /** The full name of the client's input (or output) port; empty without a server. */
    juce::String getOwnPortName (bool isInput);

private:
    // What the service and the keeper's jobs share; a job may outlive the service.
    struct Connection
    {
        std::mutex lock;
        std::condition_variable attempted;
        std::shared_ptr<JackMidiClient> client;
        bool attemptPending = false, everAttempted = false, waitedForFirst = false;
        double lastAttemptMs = 0.0;
    };

    std::shared_ptr<JackMidiClient> liveClient();
    void askForClient (Connection& state);
    juce::Array<juce::MidiDeviceInfo> jackDevices (bool isInput);
    static juce::String portOf (const juce::String& identifier);

    MidiDeviceService* const listedFirst;
    JackLibrary& library;
    const juce::String serverName;
    const std::shared_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (JackMidiService)
};
