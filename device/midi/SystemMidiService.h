#pragma once

#include "MidiDeviceService.h"

//==============================================================================
/**
    The operating system's MIDI devices, reached through JUCE's MidiInput and
    MidiOutput. A machine without MIDI hardware simply lists no devices.
*/
class SystemMidiService : public MidiDeviceService
{
public:
    /** The system's input devices in the system's order. */
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;

    /** The system's output devices in the system's order. */
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;

    /** Opens a system input; the callback's source is the JUCE MidiInput. */
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

    /** Opens a system output with JUCE's own timed queue. */
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
};
