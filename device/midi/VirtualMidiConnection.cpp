/*
 * Forwards writes to a sink under a mutex. disconnect() therefore waits for a write in progress,
 * and later writes find the sink null and are dropped.
 */
#include "VirtualMidiConnection.h"

VirtualMidiConnection::VirtualMidiConnection (VirtualMidiSink& s) : sink (&s) {}

void VirtualMidiConnection::write (const juce::uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    const std::lock_guard<std::mutex> guard (lock);

    if (sink != nullptr)
        sink->receiveMidiBytes (data, size);
}

void VirtualMidiConnection::disconnect()
{
    const std::lock_guard<std::mutex> guard (lock);
    sink = nullptr;
}
