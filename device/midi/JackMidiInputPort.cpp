#include "JackMidiInputPort.h"

// The assembler the system's input ports use, so that a JACK port joins and
// splits bytes exactly as they do.
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

namespace
{
    // What is kept between opening and the first start: a few whole dumps.
    constexpr size_t maxPendingBytes = 1 << 16;
}

JackMidiInputPort::JackMidiInputPort (std::shared_ptr<JackMidiClient> c, juce::MidiInputCallback& cb)
    : client (std::move (c)),
      callback (cb),
      concatenator (std::make_unique<juce::MidiDataConcatenator> (2048))
{
    client->addReceiver (this);
}

JackMidiInputPort::~JackMidiInputPort()
{
    stop();
    client->removeReceiver (this);
    client->release (link);
}

bool JackMidiInputPort::connectTo (const juce::String& remotePort)
{
    if (link != nullptr)
        return false;

    auto made = client->connect (true, remotePort, this);

    // The delivery thread looks at the link under this lock.
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);
    link = std::move (made);
    return link != nullptr;
}

void JackMidiInputPort::start()
{
    {
        const std::lock_guard<std::recursive_mutex> guard (callbackLock);

        if (! started && everStarted)
            concatenator->reset();

        started = true;
        everStarted = true;
    }

    // What arrived before the start goes out on the delivery thread, ahead of anything newer.
    client->requestDelivery();
}

void JackMidiInputPort::stop()
{
    started = false;

    // Waits for a delivery under way, so the callback is left alone once this returns.
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);
    pending.clear();
    pendingBytes = 0;
}

bool JackMidiInputPort::isUsable() const noexcept
{
    return client->isAlive() && (link == nullptr || ! link->isLost());
}

void JackMidiInputPort::receiveJackMidi (const juce::uint8* data, int size, double timeSeconds)
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (! isUsable())
        return;

    if (! everStarted)
    {
        if (pendingBytes + (size_t) size <= maxPendingBytes)
        {
            pending.push_back ({ { data, data + size }, timeSeconds });
            pendingBytes += (size_t) size;
        }

        return;
    }

    if (started)
    {
        deliverPending();
        push (data, size, timeSeconds);
    }
}

void JackMidiInputPort::deliverPending()
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (! started || pending.empty())
        return;

    auto taken = std::exchange (pending, {});
    pendingBytes = 0;

    for (const auto& message : taken)
        if (started)
            push (message.bytes.data(), (int) message.bytes.size(), message.timeSeconds);
}

void JackMidiInputPort::push (const juce::uint8* data, int size, double timeSeconds)
{
    concatenator->pushMidiData (data, size, timeSeconds, static_cast<juce::MidiInput*> (nullptr), callback);
}
