/*
 * Filters host MIDI bound for the instrument and hands the instrument's short messages to the
 * host: the input thread pushes stamped copies into a lock-free queue, and the audio thread pops
 * them, drops stale ones and places the rest by relative arrival time.
 */
#include "HostMidiRouter.h"
#include "device/midi/MidiProtocol.h"

HostMidiRouter::HostMidiRouter()
{
    taken.reserve (capacity);
}

bool HostMidiRouter::passesThru (const juce::uint8* data, int size) noexcept
{
    if (data == nullptr || size <= 0)
        return false;

    // Only the status nibble counts, so program changes and controllers on every channel are
    // caught.
    const auto kind = data[0] & 0xF0;

    if (kind == MidiProtocol::programChange)
        return false;

    return ! (kind == MidiProtocol::controlChange && size >= 2 && MidiProtocol::isNrpnOrBankController (data[1]));
}

void HostMidiRouter::addFromInstrument (const juce::MidiMessage& message, juce::uint32 stampMs) noexcept
{
    const int size = message.getRawDataSize();

    // Longer messages, sysex among them, do not fit the three-byte slot and are not kept.
    if (size <= 0 || size > 3)
        return;

    Message m;
    m.stampMs = stampMs;
    m.size = (juce::uint8) size;
    std::memcpy (m.bytes, message.getRawData(), (size_t) size);

    // A host that stopped taking messages: the oldest make room.
    for (Message oldest; ! fromInstrument.push (m);)
        fromInstrument.pop (oldest);
}

void HostMidiRouter::clearFromInstrument() noexcept
{
    fromInstrument.drain ([] (const Message&) {});
}

void HostMidiRouter::takeIntoBlock (juce::MidiBuffer& hostMidi, int numSamples)
{
    // At most what was reserved, so that a producer racing this never makes it grow.
    taken.clear();

    for (Message m; taken.size() < capacity && fromInstrument.pop (m);)
        taken.push_back (m);

    if (taken.empty())
        return;

    const auto last = taken.back().stampMs;
    size_t firstKept = 0;

    // Stamps 100, 700 and 900 keep 700 and 900, since 900 - 100 exceeds keepMs; the signed
    // difference survives the counter wrapping.
    while (firstKept < taken.size() && (juce::int32) (last - taken[firstKept].stampMs) > (juce::int32) keepMs)
        ++firstKept;

    const auto first = taken[firstKept].stampMs;
    // The +1 avoids dividing by zero when all stamps match; stamps 700 and 900 in 256 samples
    // place the second at 255.
    const double samplesPerMs = (double) numSamples / (double) (last - first + 1);

    for (size_t i = firstKept; i < taken.size(); ++i)
    {
        const auto& m = taken[i];
        const auto position = (int) std::nearbyint (samplesPerMs * (double) (m.stampMs - first));
        hostMidi.addEvent (m.bytes, m.size, juce::jlimit (0, juce::jmax (0, numSamples - 1), position));
    }
}
