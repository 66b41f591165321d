/*
 * Registers an input and an output of one name on the service. Bytes written to the output arrive
 * in receiveMidiBytes through the connection. Every byte is kept under the mutex, and a universal
 * identity request queues the stored reply to be written to the input source on the pool's thread.
 * The destructor removes both devices, then disconnects so that no more bytes arrive, then waits
 * up to 2000 ms for pending answers.
 */
#include "device/midi/VirtualIdentityDevice.h"
#include "device/midi/VirtualMidiConnection.h"
#include "device/midi/VirtualMidiService.h"
#include "device/midi/VirtualMidiSource.h"

VirtualIdentityDevice::VirtualIdentityDevice (VirtualMidiService& s, const juce::String& name, std::vector<juce::uint8> r)
    : service (s), reply (std::move (r)),
      source (std::make_shared<VirtualMidiSource>()),
      connection (std::make_shared<VirtualMidiConnection> (static_cast<VirtualMidiSink&> (*this)))
{
    inputIdentifier = service.addInputDevice (name, source);
    outputIdentifier = service.addOutputDevice (name, connection);
}

VirtualIdentityDevice::~VirtualIdentityDevice()
{
    service.removeDevice (inputIdentifier);
    service.removeDevice (outputIdentifier);
    // After disconnect returns, receiveMidiBytes is not called again, so no new answering job can
    // be added while the pool is emptied.
    connection->disconnect();
    answering.removeAllJobs (true, 2000);
}

std::vector<juce::uint8> VirtualIdentityDevice::identityReply (juce::uint8 maker, juce::uint8 family, juce::uint8 member)
{
    // Device id 0; family and member go in the low byte of their two-byte fields, followed by
    // version bytes 01 00 00 00.
    return { 0xf0, 0x7e, 0x00, 0x06, 0x02, maker, family, 0x00, member, 0x00, 0x01, 0x00, 0x00, 0x00, 0xf7 };
}

std::vector<juce::uint8> VirtualIdentityDevice::receivedBytes() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return received;
}

void VirtualIdentityDevice::receiveMidiBytes (const juce::uint8* data, int size)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        received.insert (received.end(), data, data + size);
    }

    // Byte 2, the device id, is not checked, so a request addressed to any id is answered.
    const bool identityRequest = size >= 6 && data[0] == 0xf0 && data[1] == 0x7e && data[3] == 0x06 && data[4] == 0x01;

    if (identityRequest && ! reply.empty())
        answering.addJob ([this] { source->write (reply.data(), (int) reply.size()); });
}
