/*
 * Feeds MIDI into the JACK client's output queue for this port's link, or for port 0 without a
 * link. Direct messages are queued as immediate entries and retried for a while when the queue is
 * full. SysEx pieces wait in a buffer under sysexLock until an F7 completes them. Timed blocks get
 * millisecond times and are queued once, without retrying. Starting sets the queue's holding flag
 * off; stopping sets it on and clears the queue.
 */
#include "JackMidiOutputPort.h"
#include <algorithm>
#include <thread>

namespace
{
    // How long a direct write waits for room in the queue before giving up:
    // the process callback empties it every period while the server runs.
    constexpr int maxWaitForRoomMs = 2000;
}

JackMidiOutputPort::JackMidiOutputPort (std::shared_ptr<JackMidiClient> c, std::shared_ptr<JackMidiClient::Link> l)
    : client (std::move (c)),
      link (std::move (l)),
      queue (client->getOutputQueue (link != nullptr ? link->port : 0))
{
}

JackMidiOutputPort::~JackMidiOutputPort()
{
    client->release (link);
}

bool JackMidiOutputPort::isUsable() const noexcept
{
    return client->isAlive() && (link == nullptr || ! link->isLost());
}

//==============================================================================
void JackMidiOutputPort::sendMessageNow (const juce::MidiMessage& message)
{
    if (isUsable())
        gatherSysEx (message.getRawData(), message.getRawDataSize());
}

void JackMidiOutputPort::gatherSysEx (const juce::uint8* data, int size)
{
    const std::lock_guard<std::mutex> guard (sysexLock);
    const auto* end = data + size;

    while (data < end)
    {
        // A new F0 ends whatever SysEx was left unfinished: it goes out as it is.
        if (*data == 0xf0 && ! sysex.empty())
        {
            queueNow (sysex.data(), (int) sysex.size());
            sysex.clear();
        }

        if (sysex.empty() && *data != 0xf0)
        {
            queueNow (data, (int) (end - data));
            return;
        }

        // For example, a call with F0 01 02 finds no F7 and keeps three bytes; a second call with
        // 03 F7 appends two bytes and queues all five.
        const auto* f7 = std::find (data, end, (juce::uint8) 0xf7);
        const auto* stop = f7 == end ? end : f7 + 1;
        sysex.insert (sysex.end(), data, stop);
        data = stop;

        if (f7 != end)
        {
            queueNow (sysex.data(), (int) sysex.size());
            sysex.clear();
        }
    }
}

void JackMidiOutputPort::queueNow (const juce::uint8* data, int size)
{
    // Retries about once a millisecond; after maxWaitForRoomMs attempts, or once the port is
    // unusable, the message is dropped without notice.
    for (int waited = 0; ! queue.pushNow (data, size); ++waited)
    {
        if (waited >= maxWaitForRoomMs || ! isUsable())
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void JackMidiOutputPort::sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (samplesPerSecond <= 0.0 || ! isUsable())
        return;

    // At 48000 Hz, an event at sample position 480 is queued at startMs + 10.
    const auto msPerSample = 1000.0 / samplesPerSecond;

    for (const auto metadata : buffer)
        queue.pushTimed (startMs + msPerSample * metadata.samplePosition, metadata.data, metadata.numBytes);
}

void JackMidiOutputPort::clearAllPendingMessages()
{
    queue.clear();
}

void JackMidiOutputPort::startBackgroundThread()
{
    queue.setHolding (false);
}

void JackMidiOutputPort::stopBackgroundThread()
{
    queue.setHolding (true);
    queue.clear();
}
