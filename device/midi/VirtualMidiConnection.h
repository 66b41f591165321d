#pragma once

#include <mutex>
#include "VirtualMidiSink.h"

//==============================================================================
/**
    The cable between the virtual output ports of one device and its sink.
    Ports share it; the sink's owner unplugs it before going away, after which
    writes are dropped, so a port may outlive the instrument behind it.
*/
class VirtualMidiConnection
{
public:
    /** Plugs the cable into the sink. */
    explicit VirtualMidiConnection (VirtualMidiSink& sink);

    /** Hands the bytes to the sink, one write at a time; dropped once unplugged. */
    void write (const juce::uint8* data, int size);

    /** Unplugs the sink; when this returns the sink is not called any more. */
    void disconnect();

private:
    std::mutex lock;
    VirtualMidiSink* sink;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiConnection)
};
