/*
 * Delivers written bytes to every attached input port, optionally spaced out like a slow serial
 * line. One mutex covers the ports, the byte time and lineFreeAtMs, the moment the last byte sent
 * so far finishes arriving. Writes and holds push that moment forward.
 */
#include "VirtualMidiSource.h"
#include "VirtualMidiInput.h"
#include <algorithm>

void VirtualMidiSource::write (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    auto* bytes = static_cast<const juce::uint8*> (data);
    const std::lock_guard<std::mutex> guard (lock);

    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (microsecondsPerByte <= 0.0)
    {
        // Unpaced bytes carry 0 as their arrival time, unless a hold still lies ahead.
        deliver (bytes, size, lineFreeAtMs > now ? lineFreeAtMs : 0.0);
        return;
    }

    // One line: what is written while earlier bytes are still on the wire
    // waits behind them.
    lineFreeAtMs = std::max (lineFreeAtMs, now);

    // At 320 microseconds a byte, 40 bytes written at 1000 ms on a free line go out as packets of
    // 16, 16 and 8, arriving at 1005.12, 1010.24 and 1012.8 ms.
    for (int done = 0; done < size;)
    {
        const int packet = std::min (pacedPacketSize, size - done);
        lineFreeAtMs += packet * microsecondsPerByte * 0.001;
        deliver (bytes + done, packet, lineFreeAtMs);
        done += packet;
    }
}

void VirtualMidiSource::holdLine (double milliseconds)
{
    const std::lock_guard<std::mutex> guard (lock);
    lineFreeAtMs = std::max (lineFreeAtMs, juce::Time::getMillisecondCounterHiRes()) + std::max (0.0, milliseconds);
}

void VirtualMidiSource::setMicrosecondsPerByte (double microseconds)
{
    const std::lock_guard<std::mutex> guard (lock);
    microsecondsPerByte = std::max (0.0, microseconds);
}

void VirtualMidiSource::attach (VirtualMidiInput& port)
{
    const std::lock_guard<std::mutex> guard (lock);
    ports.push_back (&port);
}

void VirtualMidiSource::detach (VirtualMidiInput& port)
{
    const std::lock_guard<std::mutex> guard (lock);
    ports.erase (std::remove (ports.begin(), ports.end(), &port), ports.end());
}

// Runs with the lock held, so no port attaches or detaches mid-delivery.
void VirtualMidiSource::deliver (const juce::uint8* data, int size, double arrivalMs)
{
    for (auto* port : ports)
        port->receive (data, size, arrivalMs);
}
