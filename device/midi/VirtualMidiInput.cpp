#include "VirtualMidiInput.h"
#include "VirtualMidiSource.h"

// Not part of the module's public header, but it is the very assembler the
// system's input ports use, so virtual ports split and join bytes exactly as
// real ones do.
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

//==============================================================================
/** Passes the assembler's output on while the port is started. */
class VirtualMidiInput::Dispatcher
{
public:
    Dispatcher (juce::MidiInputCallback& cb) : callback (cb) {}

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
    {
        callback.handleIncomingMidiMessage (source, message);
    }

    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int size, double time)
    {
        callback.handlePartialSysexMessage (source, data, size, time);
    }

private:
    juce::MidiInputCallback& callback;
};

//==============================================================================
VirtualMidiInput::VirtualMidiInput (std::shared_ptr<VirtualMidiSource> src, juce::MidiInputCallback& cb)
    : source (std::move (src)),
      callback (cb),
      concatenator (std::make_unique<juce::MidiDataConcatenator> (2048))
{
    thread = std::thread ([this] { run(); });
    source->attach (*this);
}

VirtualMidiInput::~VirtualMidiInput()
{
    source->detach (*this);
    stop();

    {
        const std::lock_guard<std::mutex> guard (queueLock);
        quitting = true;
    }

    queueChanged.notify_all();
    thread.join();
}

void VirtualMidiInput::start()
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (! started)
        concatenator->reset();

    started = true;
}

void VirtualMidiInput::stop()
{
    started = false;

    // Waits for a delivery that is under way, so that the callback is left
    // alone once stop() returns.
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);
}

void VirtualMidiInput::receive (const juce::uint8* data, int size, double arrivalMs)
{
    // A port that is not started loses what arrives, as a system port does.
    if (! started)
        return;

    {
        const std::lock_guard<std::mutex> guard (queueLock);
        queue.push_back ({ std::vector<juce::uint8> (data, data + size), arrivalMs });
    }

    queueChanged.notify_all();
}

//==============================================================================
void VirtualMidiInput::run()
{
    Packet packet;

    while (waitForPacket (packet))
        deliver (packet);
}

bool VirtualMidiInput::waitForPacket (Packet& packet)
{
    std::unique_lock<std::mutex> guard (queueLock);

    for (;;)
    {
        if (quitting)
            return false;

        if (queue.empty())
        {
            queueChanged.wait (guard);
            continue;
        }

        const auto waitMs = queue.front().arrivalMs - juce::Time::getMillisecondCounterHiRes();

        if (waitMs > 0.0)
        {
            queueChanged.wait_for (guard, std::chrono::microseconds ((juce::int64) (waitMs * 1000.0)));
            continue;
        }

        packet = std::move (queue.front());
        queue.pop_front();
        return true;
    }
}

void VirtualMidiInput::deliver (const Packet& packet)
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (! started)
        return;

    Dispatcher dispatcher (callback);
    concatenator->pushMidiData (packet.bytes.data(), (int) packet.bytes.size(),
                                juce::Time::getMillisecondCounterHiRes() * 0.001,
                                static_cast<juce::MidiInput*> (nullptr), dispatcher);
}
