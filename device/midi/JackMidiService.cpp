#include "JackMidiService.h"
#include "JackClientKeeper.h"
#include "JackMidiInputPort.h"
#include "JackMidiOutputPort.h"

namespace
{
    // Without a server, a new client is asked for at most this often.
    constexpr double retryIntervalMs = 500.0;

    // How long the first listing waits for the first attempt: opening a client
    // on a running server takes a few milliseconds.
    constexpr auto maxWaitForFirstAttempt = std::chrono::milliseconds (3000);
}

JackMidiService::JackMidiService (MidiDeviceService* first, JackLibrary& lib, const juce::String& server)
    : listedFirst (first), library (lib), serverName (server), connection (std::make_shared<Connection>())
{
    if (library.isLoaded())
    {
        const std::lock_guard<std::mutex> guard (connection->lock);
        askForClient (*connection);
    }
}

JackMidiService::~JackMidiService() = default;

//==============================================================================
void JackMidiService::askForClient (Connection& state)
{
    // Called with the state's lock held.
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (state.attemptPending || (state.everAttempted && now - state.lastAttemptMs < retryIntervalMs))
        return;

    state.attemptPending = true;
    state.lastAttemptMs = now;

    JackClientKeeper::getInstance().post ([weak = std::weak_ptr<Connection> (connection), &lib = library,
                                           options = JackMidiClient::Options { clientName, serverName, false }]
    {
        // Dead clients are closed here, before any new one is opened.
        JackMidiClient::closeDeadClients();
        auto shared = weak.lock();

        if (shared == nullptr)
            return;

        auto made = JackMidiClient::open (lib, options);

        {
            const std::lock_guard<std::mutex> guard (shared->lock);

            // A client whose server went away stays with the ports still open on
            // it until they close; the service moves on to a new one.
            if (made != nullptr || (shared->client != nullptr && ! shared->client->isAlive()))
                std::swap (shared->client, made);

            shared->attemptPending = false;
            shared->everAttempted = true;
            shared->lastAttemptMs = juce::Time::getMillisecondCounterHiRes();
        }

        shared->attempted.notify_all();
    });
}

std::shared_ptr<JackMidiClient> JackMidiService::liveClient()
{
    if (! library.isLoaded())
        return {};

    std::unique_lock<std::mutex> guard (connection->lock);

    if (connection->client != nullptr && connection->client->isAlive())
        return connection->client;

    askForClient (*connection);

    // Only the first listing waits, and only a moment: with libjack stuck elsewhere
    // the plug-in goes on without JACK until the keeper gets there.
    if (! connection->everAttempted && ! connection->waitedForFirst)
    {
        connection->waitedForFirst = true;
        connection->attempted.wait_for (guard, maxWaitForFirstAttempt, [this] { return connection->everAttempted; });
    }

    return connection->client != nullptr && connection->client->isAlive() ? connection->client : nullptr;
}

bool JackMidiService::isServerRunning()
{
    return liveClient() != nullptr;
}

juce::String JackMidiService::getOwnPortName (bool isInput)
{
    if (auto c = liveClient())
        return c->getPortName (isInput);

    return {};
}

juce::String JackMidiService::portOf (const juce::String& identifier)
{
    return identifier.startsWith (identifierPrefix) ? identifier.substring ((int) strlen (identifierPrefix))
                                                    : juce::String();
}

juce::Array<juce::MidiDeviceInfo> JackMidiService::jackDevices (bool isInput)
{
    juce::Array<juce::MidiDeviceInfo> devices;

    if (auto c = liveClient())
        for (const auto& port : c->getOtherPorts (isInput))
            devices.add ({ port, identifierPrefix + port });

    return devices;
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> JackMidiService::getInputDevices()
{
    auto devices = listedFirst != nullptr ? listedFirst->getInputDevices() : juce::Array<juce::MidiDeviceInfo>();
    devices.addArray (jackDevices (true));
    return devices;
}

juce::Array<juce::MidiDeviceInfo> JackMidiService::getOutputDevices()
{
    auto devices = listedFirst != nullptr ? listedFirst->getOutputDevices() : juce::Array<juce::MidiDeviceInfo>();
    devices.addArray (jackDevices (false));
    return devices;
}

std::unique_ptr<MidiInputPort> JackMidiService::openInput (const juce::String& identifier,
                                                           juce::MidiInputCallback* callback)
{
    const auto port = portOf (identifier);

    if (port.isEmpty())
        return listedFirst != nullptr ? listedFirst->openInput (identifier, callback) : nullptr;

    if (callback == nullptr)
        return {};

    // The port listens before the connection is made, so that nothing the other
    // side sends from the first moment on is lost; it has an input of our own,
    // so it hears that device only.
    if (auto c = liveClient())
        if (auto input = std::make_unique<JackMidiInputPort> (c, *callback); input->connectTo (port))
            return input;

    return {};
}

std::unique_ptr<MidiOutputPort> JackMidiService::openOutput (const juce::String& identifier)
{
    const auto port = portOf (identifier);

    if (port.isEmpty())
        return listedFirst != nullptr ? listedFirst->openOutput (identifier) : nullptr;

    if (auto c = liveClient())
        if (auto link = c->connect (false, port))
            return std::make_unique<JackMidiOutputPort> (c, std::move (link));

    return {};
}
