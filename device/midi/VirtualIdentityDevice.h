#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <mutex>
#include <vector>
#include "device/midi/VirtualMidiSink.h"

class VirtualMidiConnection;
class VirtualMidiService;
class VirtualMidiSource;

//==============================================================================
/**
    A small device on a VirtualMidiService that is not the instrument: an
    input and an output of one name, which answers the universal identity
    request with a reply of its own, or not at all. It keeps every byte it was
    sent, so that a test can show what reached it.
*/
class VirtualIdentityDevice : private VirtualMidiSink
{
public:
    /** Adds the device; an empty reply makes it a device that never answers. */
    VirtualIdentityDevice (VirtualMidiService& service, const juce::String& name, std::vector<juce::uint8> reply);

    /** Takes the device off the service. */
    ~VirtualIdentityDevice() override;

    /** Every byte written to the device's output so far. */
    std::vector<juce::uint8> receivedBytes() const;

    /** An identity reply of a device of this maker, family and member. */
    static std::vector<juce::uint8> identityReply (juce::uint8 maker, juce::uint8 family, juce::uint8 member);

private:
    void receiveMidiBytes (const juce::uint8* data, int size) override;

    VirtualMidiService& service;
    const std::vector<juce::uint8> reply;
    std::shared_ptr<VirtualMidiSource> source;
    std::shared_ptr<VirtualMidiConnection> connection;
    juce::String inputIdentifier, outputIdentifier;

    mutable std::mutex lock;
    std::vector<juce::uint8> received;

    // Answers go out from a thread of their own: a sink must not write back on the writer's thread.
    juce::ThreadPool answering { 1 };

    JUCE_DECLARE_NON_COPYABLE (VirtualIdentityDevice)
};
