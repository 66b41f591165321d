#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "JackLibrary.h"
#include "JackMidiFifo.h"
#include "JackMidiOutputQueue.h"

//==============================================================================
/**
    One JACK client with a MIDI input port ("MIDI In") and a MIDI output port
    ("MIDI Out"), and more of each while several connections are open at once
    ("MIDI In 2", ...): each connection made through connect() has a port of
    our own, so what arrives from one device is never taken for another's, and
    what is sent to one device reaches no other.

    The process callback is the only real-time part: it copies what arrives at
    the input into a lock-free fifo and writes what is due from the output
    queue, and never waits or allocates. A thread of the client's own takes the
    received messages from the fifo and hands them to the receivers.

    Connections to other clients' ports are links: a link stays usable until
    the connection goes away under it (the other port disappears, someone
    disconnects it, or the server stops), after which it is lost for good.
    When the server stops the client is dead: it sends and receives nothing
    more, and a new client must be opened once a server runs again. A dead
    client's handle is closed before any new client is opened: libjack forgets
    a dead client once an attempt to open another one has failed, and closing
    it after that crashes. Opening and closing can block inside libjack: they
    run on the JackClientKeeper's thread, which also deletes every client.
*/
class JackMidiClient
{
public:
    /** How the client is opened. */
    struct Options
    {
        juce::String clientName;
        juce::String serverName;   // empty: the default server
        bool exactName = false;    // refuse a taken name instead of getting a numbered one
    };

    //==============================================================================
    /** A connection between one of our ports and another client's port. */
    class Link
    {
    public:
        Link (const juce::String& remote, bool input, int ownPort)
            : remotePort (remote), toOurInput (input), port (ownPort) {}

        /** True once the connection has gone away. */
        bool isLost() const noexcept    { return lost; }

        /** The other client's port, by its full name. */
        const juce::String remotePort;

        /** True for a port that sends to our input, false for one our output sends to. */
        const bool toOurInput;

        /** Which of our input (or output) ports carries the connection. */
        const int port;

    private:
        friend class JackMidiClient;
        std::atomic<bool> lost { false }, established { false };
    };

    /** Receives what arrives at the input port, on the client's delivery thread. */
    class Receiver
    {
    public:
        virtual ~Receiver() = default;

        /** The bytes of one JACK MIDI event; time in seconds on the high-resolution counter. */
        virtual void receiveJackMidi (const juce::uint8* data, int size, double timeSeconds) = 0;

        /** Called on the delivery thread before newly arrived events, and after
            requestDelivery(): a receiver hands on what it kept back. */
        virtual void deliverPending() {}
    };

    //==============================================================================
    /** The most ports of each direction a client has at once. */
    static constexpr int maxPorts = 64;

    /** Opens and activates a client; nullptr when no server runs or the client cannot be made.
        Can block: not for the message or audio thread. The client is closed and deleted on
        the keeper's thread once the last reference goes. */
    static std::shared_ptr<JackMidiClient> open (JackLibrary& library, const Options& options);

    /** Closes the handles of clients whose server went away (keeper's thread). */
    static void closeDeadClients();

    /** False once the server has gone away. */
    bool isAlive() const noexcept                   { return alive; }

    /** The client's name as the server gave it. */
    juce::String getName() const                    { return name; }

    /** The full name of one of our input (or output) ports, "client:MIDI In" for the first. */
    juce::String getPortName (bool input, int port = 0) const;

    /** Other clients' MIDI ports by full name: those that send (sources) or those that receive. */
    juce::StringArray getOtherPorts (bool sources) const;

    /** The server's sample rate. */
    double getSampleRate() const noexcept           { return sampleRate; }

    /** The server's period in frames. */
    int getBufferSize() const;

    //==============================================================================
    /** Connects another client's port to an input (or an output to it) of our own, which
        no other link uses; a receiver given then hears that input only. nullptr when that
        fails. Returns once the connection carries messages. */
    std::shared_ptr<Link> connect (bool toOurInput, const juce::String& remotePort, Receiver* receiver = nullptr);

    /** Gives a link up: the connection is removed and its port freed. */
    void release (const std::shared_ptr<Link>& link);

    /** The timed queue of one of our output ports (the first unless given). */
    JackMidiOutputQueue& getOutputQueue (int port = 0) noexcept  { return *outputQueues[(size_t) port]; }

    /** Adds a receiver of what arrives at our first input port. */
    void addReceiver (Receiver* receiver);

    /** Removes a receiver; waits for a delivery to it that is under way (not to be called from one). */
    void removeReceiver (Receiver* receiver);

    /** Wakes the delivery thread, which lets every receiver hand on what it kept back. */
    void requestDelivery();

    /** Messages the input fifo had no room for. */
    int getNumDroppedMessages() const noexcept      { return droppedMessages; }

    /** How many periods the server reported missed (XRuns) since this client opened: in
        such a period MIDI events between clients can be lost or repeated. */
    int getNumXRuns() const noexcept                { return xruns; }

private:
    class PortWriter;

    JackMidiClient (JackLibrary& library, jack_client_t* client);
    ~JackMidiClient();
    static std::shared_ptr<JackMidiClient> tryOpen (JackLibrary& library, const Options& options, jack_status_t& status);
    static std::shared_ptr<JackMidiClient> share (JackMidiClient* client);
    bool activateAndRegisterPorts();
    void closeHandle();
    bool diedLongEnoughAgo();

    std::atomic<jack_port_t*>& portAt (bool input, int port) noexcept;
    int claimPort (bool input);
    void freePort (bool input, int port);
    void waitForCycleToEnd();
    void setReceiverPort (Receiver* receiver, int port);

    static int processCallback (jack_nframes_t numFrames, void* self);
    static int sampleRateCallback (jack_nframes_t rate, void* self);
    static void connectCallback (jack_port_id_t a, jack_port_id_t b, int connected, void* self);
    static int xrunCallback (void* self);
    static void shutdownCallback (jack_status_t code, const char* reason, void* self);

    void process (jack_nframes_t numFrames) noexcept;
    double periodStartMs() const noexcept;
    void receive (jack_nframes_t numFrames, double startMs) noexcept;
    void send (jack_nframes_t numFrames, double startMs) noexcept;
    void wakeDeliveryThread() noexcept;
    void checkLinks();
    bool connectPorts (const Link& link, bool shouldConnect);
    bool forget (const std::shared_ptr<Link>& link);
    void waitForGraphChange (const Link& link);

    void deliverMessages();
    void deliver (const juce::uint8* data, int size, double timeSeconds, int port);

    //==============================================================================
    JackLibrary& jack;
    jack_client_t* const client;
    juce::String name;

    // Our ports: the first of each kind is made with the client, the others while a
    // link needs them. The process callback reads only the atomics.
    std::array<std::atomic<jack_port_t*>, maxPorts> inputPorts {}, outputPorts {};
    std::array<std::unique_ptr<JackMidiOutputQueue>, maxPorts> outputQueues;
    std::mutex portLock;
    std::array<bool, maxPorts> inputClaimed {}, outputClaimed {};

    std::atomic<bool> alive { true };
    double noticedDeadMs = 0.0;   // keeper's thread

    // Guards the handle against closing while another thread asks the server something.
    mutable std::mutex handleLock;
    bool handleClosed = false;

    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> droppedMessages { 0 }, xruns { 0 };
    std::atomic<juce::uint32> cyclesStarted { 0 }, cyclesRun { 0 };

    JackMidiFifo fromJack;

    std::mutex linkLock;
    std::vector<std::shared_ptr<Link>> links;

    std::mutex receiverLock;
    std::vector<std::pair<Receiver*, int>> receivers;   // and the input port each hears

    std::mutex wakeLock;
    std::condition_variable wake;
    bool quitting = false, deliveryRequested = false;
    std::thread deliveryThread;

    JUCE_DECLARE_NON_COPYABLE (JackMidiClient)
};
