/*
 * Lists in-process MIDI devices after another service's devices and opens ports for both kinds.
 * Virtual inputs and outputs sit in two vectors guarded by one critical section. Each entry pairs
 * its listed info with the shared source or connection that its ports will use. Listing asks the
 * other service first and then appends the virtual devices. Opening looks the identifier up among
 * the virtual devices and passes it to the other service only when none matches.
 */
#include "VirtualMidiService.h"
#include "VirtualMidiConnection.h"
#include "VirtualMidiInput.h"
#include "VirtualMidiOutput.h"
#include "VirtualMidiSource.h"
#include <algorithm>

VirtualMidiService::VirtualMidiService (MidiDeviceService* first) : listedFirst (first) {}

VirtualMidiService::~VirtualMidiService() = default;

// One counter serves both kinds and only counts up, so identifiers are never reused after removal:
// a first input gives "virtual-in-1", and an output added next gives "virtual-out-2". Callers hold
// the lock.
juce::String VirtualMidiService::nextIdentifier (const char* kind)
{
    return "virtual-" + juce::String (kind) + "-" + juce::String (++devicesAdded);
}

juce::String VirtualMidiService::addInputDevice (const juce::String& name, std::shared_ptr<VirtualMidiSource> source)
{
    const juce::ScopedLock sl (lock);
    const auto identifier = nextIdentifier ("in");
    inputs.push_back ({ { name, identifier }, std::move (source) });
    return identifier;
}

juce::String VirtualMidiService::addOutputDevice (const juce::String& name,
                                                  std::shared_ptr<VirtualMidiConnection> connection)
{
    const juce::ScopedLock sl (lock);
    const auto identifier = nextIdentifier ("out");
    outputs.push_back ({ { name, identifier }, std::move (connection) });
    return identifier;
}

// Both lists are searched because the caller passes no kind. Ports opened earlier keep their own
// shared pointer to the source or connection.
void VirtualMidiService::removeDevice (const juce::String& identifier)
{
    const juce::ScopedLock sl (lock);
    const auto matches = [&] (const auto& device) { return device.info.identifier == identifier; };
    inputs.erase (std::remove_if (inputs.begin(), inputs.end(), matches), inputs.end());
    outputs.erase (std::remove_if (outputs.begin(), outputs.end(), matches), outputs.end());
}

//==============================================================================
template <typename Device>
juce::Array<juce::MidiDeviceInfo> VirtualMidiService::infosOf (const std::vector<Device>& devices)
{
    juce::Array<juce::MidiDeviceInfo> infos;

    for (const auto& device : devices)
        infos.add (device.info);

    return infos;
}

template <typename Device>
const Device* VirtualMidiService::find (const std::vector<Device>& devices, const juce::String& identifier)
{
    for (const auto& device : devices)
        if (device.info.identifier == identifier)
            return &device;

    return nullptr;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiService::getInputDevices()
{
    // The other service is asked before the lock is taken, so its listing never runs under this
    // lock.
    auto devices = listedFirst != nullptr ? listedFirst->getInputDevices() : juce::Array<juce::MidiDeviceInfo>();
    const juce::ScopedLock sl (lock);
    devices.addArray (infosOf (inputs));
    return devices;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiService::getOutputDevices()
{
    auto devices = listedFirst != nullptr ? listedFirst->getOutputDevices() : juce::Array<juce::MidiDeviceInfo>();
    const juce::ScopedLock sl (lock);
    devices.addArray (infosOf (outputs));
    return devices;
}

std::unique_ptr<MidiInputPort> VirtualMidiService::openInput (const juce::String& identifier,
                                                              juce::MidiInputCallback* callback)
{
    // A null callback yields no port, without consulting the other service either.
    if (callback == nullptr)
        return {};

    std::shared_ptr<VirtualMidiSource> source;

    {
        const juce::ScopedLock sl (lock);

        // The pointer from find is valid only while the lock is held, so the shared source is
        // copied out inside this scope. The port is built after the lock is released.
        if (auto* device = find (inputs, identifier))
            source = device->source;
    }

    if (source != nullptr)
        return std::make_unique<VirtualMidiInput> (std::move (source), *callback);

    return listedFirst != nullptr ? listedFirst->openInput (identifier, callback) : nullptr;
}

std::unique_ptr<MidiOutputPort> VirtualMidiService::openOutput (const juce::String& identifier)
{
    std::shared_ptr<VirtualMidiConnection> connection;

    {
        const juce::ScopedLock sl (lock);

        if (auto* device = find (outputs, identifier))
            connection = device->connection;
    }

    if (connection != nullptr)
        return std::make_unique<VirtualMidiOutput> (std::move (connection));

    return listedFirst != nullptr ? listedFirst->openOutput (identifier) : nullptr;
}
