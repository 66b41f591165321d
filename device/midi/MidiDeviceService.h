#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>
#include "MidiInputPort.h"
#include "MidiOutputPort.h"

//==============================================================================
/**
    Where the plug-in finds MIDI devices and opens their ports. The port
    controller goes through this and nothing else, so that the simulated
    instrument can stand behind the same lists as the system's devices.
*/
class MidiDeviceService
{
public:
    virtual ~MidiDeviceService() = default;

    /** The input devices, name and identifier each, in the order the user sees them. */
    virtual juce::Array<juce::MidiDeviceInfo> getInputDevices() = 0;

    /** The output devices, name and identifier each, in the order the user sees them. */
    virtual juce::Array<juce::MidiDeviceInfo> getOutputDevices() = 0;

    /** Opens an input; nullptr when no device has that identifier or it cannot open.
        The callback's source argument is nullptr for virtual ports. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                                      juce::MidiInputCallback* callback) = 0;

    /** Opens an output; nullptr when no device has that identifier or it cannot open. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;
};
