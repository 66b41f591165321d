#pragma once

#include <juce_core/juce_core.h>
#include <mutex>
#include <vector>

class VirtualMidiInput;

//==============================================================================
/**
    The sending end of a virtual input device: bytes written here reach every
    open input port of the device, in order. It can pace them like a DIN cable,
    where each byte takes its time on the wire and a long SysEx arrives in
    small packets over a noticeable stretch of time.
*/
class VirtualMidiSource
{
public:
    VirtualMidiSource() = default;

    /** Sends bytes down the cable; with pacing they arrive when their last byte would. */
    void write (const void* data, int size);

    /** Holds the line for a while: what is written next (and everything after it)
        arrives that much later, as behind a MIDI server that missed periods. */
    void holdLine (double milliseconds);

    /** Time one byte takes on the wire; 0 delivers at once. */
    void setMicrosecondsPerByte (double microseconds);

    /** A 31250-baud cable: ten bits a byte. */
    static constexpr double dinCableMicrosecondsPerByte = 320.0;

    /** Bytes the receiving side takes in at once from a paced cable. */
    static constexpr int pacedPacketSize = 16;

    //==============================================================================
    /** Called by an input port when it opens. */
    void attach (VirtualMidiInput& port);

    /** Called by an input port when it closes; no bytes reach it afterwards. */
    void detach (VirtualMidiInput& port);

private:
    void deliver (const juce::uint8* data, int size, double arrivalMs);

    std::mutex lock;
    std::vector<VirtualMidiInput*> ports;
    double microsecondsPerByte = 0.0;
    double lineFreeAtMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiSource)
};
