#include "JackMidiService.h"
#include "JackMidiInputPort.h"
#include "JackMidiOutputPort.h"

JackMidiService::JackMidiService (MidiDeviceService* first, JackLibrary& lib, const juce::String& server)
    : listedFirst (first), library (lib), serverName (server)
{
}

JackMidiService::~JackMidiService() = default;

//==============================================================================
std::shared_ptr<JackMidiClient> JackMidiService::liveClient()
{
    if (! library.isLoaded())
        return {};

    const std::lock_guard<std::mutex> guard (lock);

    // A client whose server went away stays with the ports still open on it
    // until they close; the service moves on to a new one.
    if (client == nullptr || ! client->isAlive())
        client = JackMidiClient::open (library, { clientName, serverName, false });

    return client;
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
    // side sends from the first moment on is lost.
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
