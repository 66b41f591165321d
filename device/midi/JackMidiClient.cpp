#include "JackMidiClient.h"
#include "JackClientKeeper.h"
#include <algorithm>
#include <cerrno>

namespace
{
    constexpr const char* inputPortName = "MIDI In";
    constexpr const char* outputPortName = "MIDI Out";

    // Room for a burst of incoming dumps (a whole bank is about 117 KB) while
    // the delivery thread is busy.
    constexpr int inputFifoBytes = 1 << 20;

    // The delivery thread is woken by the process callback when it can take the
    // lock without waiting; this bounds the delay when it could not.
    constexpr auto deliveryPoll = std::chrono::milliseconds (10);

    // Tries at opening a client while the server answers but does not take it.
    constexpr int maxOpenAttempts = 4;
    constexpr int retryPauseMs = 100;

    // How long a new connection waits for the server to take it in.
    constexpr int maxWaitForGraphMs = 1000;

    // How long a port no longer used waits for a period under way to end before
    // it is taken off the server.
    constexpr int maxWaitForCycleMs = 500;

    // A client whose server went away is closed only once libjack's own threads
    // have had time to wind down: closing it while they still handle the loss
    // can leave the closing thread waiting on them for good.
    constexpr double deadClientGraceMs = 500.0;

    // Every client of the process, so that the dead ones can be closed before
    // a new one is opened.
    std::mutex registryLock;
    std::vector<JackMidiClient*> registry;
}

//==============================================================================
/** One period of the output port's buffer. */
class JackMidiClient::PortWriter final : public JackMidiOutputQueue::Writer
{
public:
    PortWriter (JackLibrary& j, void* b) : jack (j), buffer (b) {}

    int maxEventSize() noexcept override
    {
        return (int) jack.midiMaxEventSize (buffer);
    }

    bool write (int frame, const juce::uint8* data, int size) noexcept override
    {
        return jack.midiEventWrite (buffer, (jack_nframes_t) frame, data, (size_t) size) == 0;
    }

private:
    JackLibrary& jack;
    void* buffer;
};

//==============================================================================
std::shared_ptr<JackMidiClient> JackMidiClient::open (JackLibrary& library, const Options& options)
{
    if (! library.isLoaded())
        return {};

    closeDeadClients();

    // A busy server can fail to take a new client in time; that is worth a few
    // more tries. Without a server at all the first answer is final.
    for (int attempt = 0; attempt < maxOpenAttempts; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (retryPauseMs));

        jack_status_t status {};
        auto client = tryOpen (library, options, status);

        if (client != nullptr)
        {
            const std::lock_guard<std::mutex> guard (registryLock);
            registry.push_back (client.get());
            return client;
        }

        if ((status & JackServerFailed) != 0 || (options.exactName && (status & JackNameNotUnique) != 0))
            break;
    }

    return {};
}

std::shared_ptr<JackMidiClient> JackMidiClient::tryOpen (JackLibrary& library, const Options& options, jack_status_t& status)
{
    auto flags = (int) JackNoStartServer;

    if (options.exactName)
        flags |= (int) JackUseExactName;

    jack_client_t* handle = nullptr;

    if (options.serverName.isNotEmpty())
        handle = library.clientOpen (options.clientName.toRawUTF8(), (jack_options_t) (flags | JackServerName),
                                     &status, options.serverName.toRawUTF8());
    else
        handle = library.clientOpen (options.clientName.toRawUTF8(), (jack_options_t) flags, &status);

    if (handle == nullptr)
        return {};

    auto client = share (new JackMidiClient (library, handle));

    if (! client->activateAndRegisterPorts())
        return {};

    return client;
}

std::shared_ptr<JackMidiClient> JackMidiClient::share (JackMidiClient* client)
{
    // The last reference may go on any thread; closing happens on the keeper's.
    return std::shared_ptr<JackMidiClient> (client, [] (JackMidiClient* c)
    {
        if (JackClientKeeper::getInstance().isKeeperThread())
            delete c;
        else
            JackClientKeeper::getInstance().post ([c] { delete c; });
    });
}

void JackMidiClient::closeDeadClients()
{
    const std::lock_guard<std::mutex> guard (registryLock);

    for (auto* client : registry)
        if (! client->isAlive() && client->diedLongEnoughAgo())
            client->closeHandle();
}

bool JackMidiClient::diedLongEnoughAgo()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (noticedDeadMs == 0.0)
        noticedDeadMs = now;

    const auto left = noticedDeadMs + deadClientGraceMs - now;

    if (left > 0.0)
        std::this_thread::sleep_for (std::chrono::milliseconds ((int) left + 1));

    return true;
}

void JackMidiClient::closeHandle()
{
    const std::lock_guard<std::mutex> guard (handleLock);

    if (handleClosed)
        return;

    // After the server has gone, closing only frees what the library holds.
    if (alive)
        jack.deactivate (client);

    jack.clientClose (client);
    handleClosed = true;
}

JackMidiClient::JackMidiClient (JackLibrary& library, jack_client_t* handle)
    : jack (library),
      client (handle),
      fromJack (inputFifoBytes)
{
    if (auto* given = jack.getClientName (client))
        name = juce::String::fromUTF8 (given);

    outputQueues[0] = std::make_unique<JackMidiOutputQueue>();
    sampleRate = (double) jack.getSampleRate (client);
    deliveryThread = std::thread ([this] { deliverMessages(); });
}

bool JackMidiClient::activateAndRegisterPorts()
{
    jack.setProcessCallback (client, processCallback, this);
    jack.setSampleRateCallback (client, sampleRateCallback, this);
    jack.setPortConnectCallback (client, connectCallback, this);
    jack.onInfoShutdown (client, shutdownCallback, this);

    if (jack.setXRunCallback != nullptr)
        jack.setXRunCallback (client, xrunCallback, this);

    if (jack.activate (client) != 0)
        return false;

    // The ports appear only once the client runs: JACK refuses to connect the
    // ports of a client that is not active yet, and whoever sees them may
    // connect at once.
    auto* input = jack.portRegister (client, inputPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    auto* output = jack.portRegister (client, outputPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);

    if (input == nullptr || output == nullptr)
        return false;

    inputPorts[0] = input;
    outputPorts[0] = output;
    return true;
}

JackMidiClient::~JackMidiClient()
{
    {
        const std::lock_guard<std::mutex> guard (registryLock);
        registry.erase (std::remove (registry.begin(), registry.end(), this), registry.end());
    }

    closeHandle();

    {
        const std::lock_guard<std::mutex> guard (wakeLock);
        quitting = true;
    }

    wake.notify_all();
    deliveryThread.join();
}

//==============================================================================
juce::String JackMidiClient::getPortName (bool input, int port) const
{
    const juce::String base (input ? inputPortName : outputPortName);
    return name + ":" + (port == 0 ? base : base + " " + juce::String (port + 1));
}

std::atomic<jack_port_t*>& JackMidiClient::portAt (bool input, int port) noexcept
{
    return (input ? inputPorts : outputPorts)[(size_t) port];
}

int JackMidiClient::claimPort (bool input)
{
    const std::lock_guard<std::mutex> guard (portLock);
    auto& claimed = input ? inputClaimed : outputClaimed;

    for (int port = 0; port < maxPorts; ++port)
    {
        if (claimed[(size_t) port])
            continue;

        if (port > 0)
        {
            const std::lock_guard<std::mutex> handleGuard (handleLock);

            if (! alive || handleClosed)
                return -1;

            const auto flags = (unsigned long) (input ? JackPortIsInput : JackPortIsOutput);
            const auto shortName = getPortName (input, port).fromFirstOccurrenceOf (":", false, false);

            if (! input && outputQueues[(size_t) port] == nullptr)
                outputQueues[(size_t) port] = std::make_unique<JackMidiOutputQueue>();

            auto* made = jack.portRegister (client, shortName.toRawUTF8(), JACK_DEFAULT_MIDI_TYPE, flags, 0);

            if (made == nullptr)
                return -1;

            portAt (input, port) = made;
        }

        if (! input)
            outputQueues[(size_t) port]->clear();

        claimed[(size_t) port] = true;
        return port;
    }

    return -1;
}

void JackMidiClient::freePort (bool input, int port)
{
    const std::lock_guard<std::mutex> guard (portLock);
    (input ? inputClaimed : outputClaimed)[(size_t) port] = false;

    // The first ports stay for the client's life; the others go, so that nobody
    // sees ports of ours that lead nowhere.
    if (port == 0)
        return;

    auto* registered = portAt (input, port).exchange (nullptr);
    waitForCycleToEnd();

    const std::lock_guard<std::mutex> handleGuard (handleLock);

    if (registered != nullptr && alive && ! handleClosed)
        jack.portUnregister (client, registered);
}

void JackMidiClient::waitForCycleToEnd()
{
    // A period that began before the port was taken out of the process
    // callback's reach may still be using it.
    const auto started = cyclesStarted.load();

    for (int waited = 0; (juce::int32) (cyclesRun.load() - started) < 0 && waited < maxWaitForCycleMs && alive; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

juce::StringArray JackMidiClient::getOtherPorts (bool sources) const
{
    juce::StringArray result;
    const std::lock_guard<std::mutex> guard (handleLock);

    if (! alive || handleClosed)
        return result;

    const auto flags = (unsigned long) (sources ? JackPortIsOutput : JackPortIsInput);

    if (auto** ports = jack.getPorts (client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags))
    {
        const auto own = name + ":";

        for (auto** port = ports; *port != nullptr; ++port)
        {
            const auto portName = juce::String::fromUTF8 (*port);

            if (! portName.startsWith (own))
                result.add (portName);
        }

        jack.free (ports);
    }

    return result;
}

int JackMidiClient::getBufferSize() const
{
    const std::lock_guard<std::mutex> guard (handleLock);
    return alive && ! handleClosed ? (int) jack.getBufferSize (client) : 0;
}

bool JackMidiClient::connectPorts (const Link& link, bool shouldConnect)
{
    const bool toOurInput = link.toOurInput;
    const auto& remotePort = link.remotePort;
    const auto own = getPortName (toOurInput, link.port);
    const auto source = toOurInput ? remotePort : own;
    const auto destination = toOurInput ? own : remotePort;
    const std::lock_guard<std::mutex> guard (handleLock);

    if (! alive || handleClosed)
        return false;

    if (! shouldConnect)
        return jack.disconnect (client, source.toRawUTF8(), destination.toRawUTF8()) == 0;

    const int result = jack.connect (client, source.toRawUTF8(), destination.toRawUTF8());
    return result == 0 || result == EEXIST;
}

//==============================================================================
std::shared_ptr<JackMidiClient::Link> JackMidiClient::connect (bool toOurInput, const juce::String& remotePort,
                                                               Receiver* receiver)
{
    if (! alive || remotePort.isEmpty())
        return {};

    const int port = claimPort (toOurInput);

    if (port < 0)
        return {};

    if (receiver != nullptr)
        setReceiverPort (receiver, port);

    auto link = std::make_shared<Link> (remotePort, toOurInput, port);

    {
        const std::lock_guard<std::mutex> guard (linkLock);
        links.push_back (link);
    }

    // The server is asked without holding the link lock: it notifies every
    // client of the new connection, ours included, and our notification thread
    // takes that lock.
    if (! connectPorts (*link, true))
    {
        forget (link);
        freePort (toOurInput, port);
        return {};
    }

    link->established = true;
    waitForGraphChange (*link);
    return link;
}

void JackMidiClient::waitForGraphChange (const Link& link)
{
    // The server takes a new connection into the graph its clients run at the
    // start of a period, and later than that while a client is late: a
    // message written before then would go nowhere. The graph that the
    // library reports on is the one the clients run.
    const auto start = cyclesRun.load();
    auto* own = portAt (link.toOurInput, link.port).load();

    for (int waited = 0; waited < maxWaitForGraphMs && alive; ++waited)
    {
        if (cyclesRun.load() != start && jack.portConnectedTo (own, link.remotePort.toRawUTF8()))
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void JackMidiClient::release (const std::shared_ptr<Link>& link)
{
    if (link == nullptr || ! forget (link))
        return;

    if (! link->isLost())
        connectPorts (*link, false);

    freePort (link->toOurInput, link->port);
}

bool JackMidiClient::forget (const std::shared_ptr<Link>& link)
{
    const std::lock_guard<std::mutex> guard (linkLock);
    const auto found = std::find (links.begin(), links.end(), link);

    if (found == links.end())
        return false;

    links.erase (found);
    return true;
}

void JackMidiClient::checkLinks()
{
    // Notifications arrive late and in any order, so a disconnection is taken
    // from the graph as it stands now, not from the notification itself: a port
    // that was disconnected and connected again is still connected.
    const std::lock_guard<std::mutex> guard (linkLock);

    for (const auto& link : links)
    {
        if (! link->established || link->isLost())
            continue;

        auto* own = portAt (link->toOurInput, link->port).load();

        if (own != nullptr && ! jack.portConnectedTo (own, link->remotePort.toRawUTF8()))
            link->lost = true;
    }
}

//==============================================================================
void JackMidiClient::addReceiver (Receiver* receiver)
{
    const std::lock_guard<std::mutex> guard (receiverLock);
    receivers.push_back ({ receiver, 0 });
}

void JackMidiClient::setReceiverPort (Receiver* receiver, int port)
{
    const std::lock_guard<std::mutex> guard (receiverLock);

    for (auto& entry : receivers)
        if (entry.first == receiver)
            entry.second = port;
}

void JackMidiClient::removeReceiver (Receiver* receiver)
{
    const std::lock_guard<std::mutex> guard (receiverLock);
    receivers.erase (std::remove_if (receivers.begin(), receivers.end(),
                                     [receiver] (const auto& entry) { return entry.first == receiver; }),
                     receivers.end());
}

void JackMidiClient::requestDelivery()
{
    {
        const std::lock_guard<std::mutex> guard (wakeLock);
        deliveryRequested = true;
    }

    wake.notify_one();
}

void JackMidiClient::deliverMessages()
{
    std::vector<juce::uint8> bytes (4096);

    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard (wakeLock);
            wake.wait_for (guard, deliveryPoll, [this] { return quitting || deliveryRequested || ! fromJack.isEmpty(); });

            if (quitting)
                return;

            deliveryRequested = false;
        }

        {
            const std::lock_guard<std::mutex> guard (receiverLock);

            for (auto& entry : receivers)
                entry.first->deliverPending();
        }

        JackMidiFifo::Header header;

        while (fromJack.peek (header))
        {
            if (bytes.size() < header.size)
                bytes.resize (header.size);

            fromJack.pop (bytes.data());
            deliver (bytes.data(), (int) header.size, header.time * 0.001, (int) header.tag);
        }
    }
}

void JackMidiClient::deliver (const juce::uint8* data, int size, double timeSeconds, int port)
{
    const std::lock_guard<std::mutex> guard (receiverLock);

    for (auto& entry : receivers)
        if (entry.second == port)
            entry.first->receiveJackMidi (data, size, timeSeconds);
}

//==============================================================================
int JackMidiClient::processCallback (jack_nframes_t numFrames, void* self)
{
    static_cast<JackMidiClient*> (self)->process (numFrames);
    return 0;
}

int JackMidiClient::sampleRateCallback (jack_nframes_t rate, void* self)
{
    static_cast<JackMidiClient*> (self)->sampleRate = (double) rate;
    return 0;
}

int JackMidiClient::xrunCallback (void* self)
{
    ++static_cast<JackMidiClient*> (self)->xruns;
    return 0;
}

void JackMidiClient::connectCallback (jack_port_id_t, jack_port_id_t, int connected, void* self)
{
    if (connected == 0)
        static_cast<JackMidiClient*> (self)->checkLinks();
}

void JackMidiClient::shutdownCallback (jack_status_t, const char*, void* self)
{
    // Runs like a signal handler: only the flag. Senders and receivers look at it.
    static_cast<JackMidiClient*> (self)->alive = false;
}

void JackMidiClient::process (jack_nframes_t numFrames) noexcept
{
    ++cyclesStarted;
    const auto startMs = periodStartMs();
    receive (numFrames, startMs);
    send (numFrames, startMs);
    ++cyclesRun;
}

double JackMidiClient::periodStartMs() const noexcept
{
    // The period began a little before this callback; JACK knows when on its
    // own clock, which is mapped onto the counter the senders time against.
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (jack.getCycleTimes == nullptr)
        return now;

    jack_nframes_t frames = 0;
    jack_time_t current = 0, next = 0;
    float periodUsecs = 0.0f;

    if (jack.getCycleTimes (client, &frames, &current, &next, &periodUsecs) != 0)
        return now;

    const auto sinceStart = (double) (juce::int64) (jack.getTime() - current) * 0.001;
    return now - juce::jmax (0.0, sinceStart);
}

void JackMidiClient::receive (jack_nframes_t numFrames, double startMs) noexcept
{
    const double msPerFrame = 1000.0 / sampleRate;
    bool received = false;

    for (int port = 0; port < maxPorts; ++port)
    {
        auto* jackPort = inputPorts[(size_t) port].load();

        if (jackPort == nullptr)
            continue;

        auto* buffer = jack.portGetBuffer (jackPort, numFrames);
        const auto count = jack.midiGetEventCount (buffer);

        for (jack_nframes_t i = 0; i < count; ++i)
        {
            jack_midi_event_t event;

            if (jack.midiEventGet (&event, buffer, i) != 0 || event.size == 0)
                continue;

            // The tag says which of our inputs it arrived at.
            const JackMidiFifo::Header header { startMs + event.time * msPerFrame, (juce::uint32) event.size, (juce::uint32) port };

            if (! fromJack.push (header, event.buffer))
                ++droppedMessages;

            received = true;
        }
    }

    if (received)
        wakeDeliveryThread();
}

void JackMidiClient::send (jack_nframes_t numFrames, double startMs) noexcept
{
    for (int port = 0; port < maxPorts; ++port)
    {
        auto* jackPort = outputPorts[(size_t) port].load();

        if (jackPort == nullptr)
            continue;

        auto* buffer = jack.portGetBuffer (jackPort, numFrames);
        jack.midiClearBuffer (buffer);

        PortWriter writer (jack, buffer);
        outputQueues[(size_t) port]->drain (startMs, sampleRate, (int) numFrames, writer);
    }
}

void JackMidiClient::wakeDeliveryThread() noexcept
{
    // Never waits: when the delivery thread holds the lock it is awake anyway,
    // or about to look at the fifo within its poll interval.
    if (wakeLock.try_lock())
    {
        wake.notify_one();
        wakeLock.unlock();
    }
}
