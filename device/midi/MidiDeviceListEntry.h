#pragma once

#include "device/midi/MidiDeviceService.h"

//==============================================================================
/**
    One MIDI device of the system's input or output list, with the port opened
    on it. Shared by reference count between the port controller's lists and any
    thread that is sending through it at the moment, so that a port replaced on
    the message thread is never destroyed under a sender's feet.
*/
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info)
        : name (info.name), identifier (info.identifier) {}

    /** True when this entry stands for the given device. */
    bool matches (const juce::MidiDeviceInfo& info) const
    {
        return name == info.name && identifier == info.identifier;
    }

    const juce::String name, identifier;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceListEntry)
};
