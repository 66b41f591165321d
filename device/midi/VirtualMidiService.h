#pragma once

#include <vector>
#include "MidiDeviceService.h"

class VirtualMidiConnection;
class VirtualMidiSource;

//==============================================================================
/**
    In-process MIDI devices with the behaviour of system ones, listed after the
    devices of another service (the system's, for the plug-in) whose ports it
    opens on their behalf.

    An input device is fed through a VirtualMidiSource; an output device writes
    into a VirtualMidiConnection. Each device gets an identifier of its own, so
    devices of equal name stay apart.
*/
class VirtualMidiService : public MidiDeviceService
{
public:
    /** A service with only virtual devices, or listing another service's devices first. */
    explicit VirtualMidiService (MidiDeviceService* listedFirst = nullptr);

    ~VirtualMidiService() override;

    /** Adds an input device fed by the source; returns its identifier. */
    juce::String addInputDevice (const juce::String& name, std::shared_ptr<VirtualMidiSource> source);

    /** Adds an output device that writes into the connection; returns its identifier. */
    juce::String addOutputDevice (const juce::String& name, std::shared_ptr<VirtualMidiConnection> connection);

    /** Takes a device off the lists; ports already open on it stay open. */
    void removeDevice (const juce::String& identifier);

    //==============================================================================
    /** The other service's inputs, then the virtual ones in the order they were added. */
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;

    /** The other service's outputs, then the virtual ones in the order they were added. */
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;

    /** Opens a virtual input, or passes the identifier on to the other service. */
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

    /** Opens a virtual output, or passes the identifier on to the other service. */
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    struct InputDevice
    {
        juce::MidiDeviceInfo info;
        std::shared_ptr<VirtualMidiSource> source;
    };

    struct OutputDevice
    {
        juce::MidiDeviceInfo info;
        std::shared_ptr<VirtualMidiConnection> connection;
    };

    juce::String nextIdentifier (const char* kind);

    template <typename Device>
    static juce::Array<juce::MidiDeviceInfo> infosOf (const std::vector<Device>& devices);

    template <typename Device>
    static const Device* find (const std::vector<Device>& devices, const juce::String& identifier);

    MidiDeviceService* const listedFirst;

    juce::CriticalSection lock;
    std::vector<InputDevice> inputs;
    std::vector<OutputDevice> outputs;
    int devicesAdded = 0;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiService)
};
