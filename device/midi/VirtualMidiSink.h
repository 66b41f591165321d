#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The far end of a virtual output device: whatever an open output port
    writes arrives here as raw bytes, exactly as they would travel down a cable
    (a long SysEx sent in pieces arrives in pieces).
*/
class VirtualMidiSink
{
public:
    virtual ~VirtualMidiSink() = default;

    /** Called on the writer's thread; must return quickly and must not write back. */
    virtual void receiveMidiBytes (const juce::uint8* data, int size) = 0;
};
