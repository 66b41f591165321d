#include "JackMidiInputPort.h"

// The assembler the system's input ports use, so that a JACK port joins and
// splits bytes exactly as they do.
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

JackMidiInputPort::JackMidiInputPort (std::shared_ptr<JackMidiClient> c,
                                      std::shared_ptr<JackMidiClient::Link> l,
                                      juce::MidiInputCallback& cb)
    : client (std::move (c)),
      link (std::move (l)),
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

void JackMidiInputPort::start()
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (! started)
        concatenator->reset();

    started = true;
}

void JackMidiInputPort::stop()
{
    started = false;

    // Waits for a delivery under way, so the callback is left alone once this returns.
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);
}

bool JackMidiInputPort::isUsable() const noexcept
{
    return client->isAlive() && (link == nullptr || ! link->isLost());
}

void JackMidiInputPort::receiveJackMidi (const juce::uint8* data, int size, double timeSeconds)
{
    if (! started || ! isUsable())
        return;

    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (started)
        concatenator->pushMidiData (data, size, timeSeconds, static_cast<juce::MidiInput*> (nullptr), callback);
}
