/*
 * Selects, opens and closes the ports that lead to the instrument, and moves every outgoing
 * message through a queue to the open output. refreshPortList keeps the entry lists in the
 * service's order, and openPort and closePort take an index into those lists. Senders on any
 * thread only call queueMessage, which fails while the output is closed. The forwarding thread
 * drains the queue every millisecond under forwardingMutex, through the entry published by
 * setSendingOutput. Entries leaving the lists or the sending slot go to retired, and purgeRetired
 * frees each one once nothing else holds it.
 */
#include "MIDI_PORTS_Control.h"
#include "device/midi/MidiProtocol.h"

//==============================================================================
MIDI_PORTS_Control::MIDI_PORTS_Control (MidiDeviceService& s, juce::MidiInputCallback& c)
    : juce::Thread ("MIDI out forwarding"), service (s), callback (c)
{
    // Room is reserved before the thread starts, so re-filling the buffer with one event per
    // message does not normally allocate on the forwarding thread.
    forwardBuffer.ensureSize (1024);
    startThread();
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // The forwarding thread is stopped first, so it is never inside a port while the ports below
    // are closed and the entries released.
    stopThread (2000);
    // A negative index (nothing open) makes closePort return at once.
    closePort (true, openInputIndex);

    if (openOutputIndex >= 0)
        setSendingOutput (nullptr);

    outputOpen = false;
    inputEntries.clear();
    outputEntries.clear();
    // Cleared last, after the lists have dropped their references, so the retired entries' ports
    // are destroyed here.
    retired.clear();
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> MIDI_PORTS_Control::currentDevices (bool isInput) const
{
    return isInput ? service.getInputDevices() : service.getOutputDevices();
}

void MIDI_PORTS_Control::refreshPortNames (bool isInput)
{
    auto& names = isInput ? inputNames : outputNames;
    names.clear();

    for (const auto& device : currentDevices (isInput))
        names.add (device.name);
}

juce::StringArray MIDI_PORTS_Control::getPortNames (bool isInput) const
{
    return isInput ? inputNames : outputNames;
}

int MIDI_PORTS_Control::getNumEntries (bool isInput) const
{
    return entries (isInput).size();
}

bool MIDI_PORTS_Control::portListChanged (bool isInput, const juce::Array<juce::MidiDeviceInfo>& devices) const
{
    const auto& list = entries (isInput);

    // The comparison is by position, so the same devices in a new order also count as a change.
    if (devices.size() != list.size())
        return true;

    for (int i = 0; i < devices.size(); ++i)
        if (! list.getUnchecked (i)->matches (devices.getReference (i)))
            return true;

    return false;
}

void MIDI_PORTS_Control::refreshPortList (bool isInput)
{
    const auto devices = currentDevices (isInput);

    if (! portListChanged (isInput, devices))
        return;

    auto& list = entries (isInput);
    EntryList fresh;

    for (const auto& device : devices)
    {
        MidiDeviceListEntry::Ptr entry;

        // No break: with duplicate devices, the last matching entry is kept. A reused entry keeps
        // its open port.
        for (auto* existing : list)
            if (existing->matches (device))
                entry = existing;

        fresh.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (device)));
    }

    // Dropped entries are only retired; a sender may still hold one, and the purge frees it later
    // on this thread.
    for (auto* old : list)
        if (! fresh.contains (old))
            retire (old);

    list.swapWith (fresh);
    purgeRetired();
}

//==============================================================================
void MIDI_PORTS_Control::openPort (bool isInput, int index)
{
    if (isInput)
    {
        // The state is cleared first, so an open that fails, or an index outside the list
        // (operator[] then gives null), leaves the input closed.
        openInputIndex = -1;
        inputOpen = false;
        refreshPortNames (true);

        if (auto* entry = inputEntries[index].get())
        {
            // Any port already on this entry is closed before the device is opened again.
            entry->input.reset();
            entry->input = service.openInput (entry->identifier, &tappedInput);

            if (entry->input != nullptr)
            {
                entry->input->start();
                inputOpen = true;
                openInputIndex = index;
            }
        }

        return;
    }

    refreshPortNames (false);
    openOutputIndex = -1;
    outputOpen = false;

    if (auto entry = outputEntries[index])
    {
        // Holding the mutex keeps the forwarding thread out of the old port while it is closed and
        // replaced.
        const std::lock_guard<std::mutex> lock (forwardingMutex);
        closeOutputOf (entry);
        entry->output = service.openOutput (entry->identifier);

        if (entry->output != nullptr)
        {
            // The sending thread runs before the entry is published, so forwarded messages are
            // handed to a live timed queue.
            entry->output->startBackgroundThread();
            setSendingOutput (entry);
            outputOpen = true;
            openOutputIndex = index;
        }
    }
}

MIDI_PORTS_Control::LinkState MIDI_PORTS_Control::linkState (bool isInput) const noexcept
{
    if (! isOpen (isInput))
        return LinkState::closed;

    const auto index = getOpenIndex (isInput);
    // An index of -1 or one past the list's end gives null, which reads as closed.
    auto* entry = entries (isInput)[index].get();

    if (entry == nullptr)
        return LinkState::closed;

    const bool lost = isInput ? (entry->input != nullptr && entry->input->isLinkLost())
                              : (entry->output != nullptr && entry->output->isLinkLost());
    return lost ? LinkState::lost : LinkState::open;
}

void MIDI_PORTS_Control::closePort (bool isInput, int index)
{
    if (index < 0)
        return;

    if (isInput)
    {
        if (! inputOpen)
            return;

        if (auto* entry = inputEntries[index].get(); entry != nullptr && entry->input != nullptr)
        {
            entry->input->stop();
            entry->input.reset();
        }

        inputOpen = false;
        return;
    }

    // Cleared before the port closes, so senders stop queuing for it first.
    outputOpen = false;

    if (auto entry = outputEntries[index])
    {
        const std::lock_guard<std::mutex> lock (forwardingMutex);
        closeOutputOf (entry);
    }
}

void MIDI_PORTS_Control::closeOutputOf (MidiDeviceListEntry::Ptr entry)
{
    // Called with the forwarding thread kept out, which may otherwise be inside
    // this entry's port.
    if (outputForSending() == entry)
        setSendingOutput (nullptr);

    entry->output.reset();
}

//==============================================================================
MidiDeviceListEntry::Ptr MIDI_PORTS_Control::outputForSending() const
{
    const juce::SpinLock::ScopedLockType sl (outputLock);
    // The pointer is copied under the lock, so the caller's reference is counted before another
    // thread can swap the slot.
    return sendingOutput;
}

void MIDI_PORTS_Control::setSendingOutput (MidiDeviceListEntry::Ptr entry)
{
    MidiDeviceListEntry::Ptr previous;

    {
        const juce::SpinLock::ScopedLockType sl (outputLock);
        previous = sendingOutput;
        sendingOutput = entry;
    }

    // Retired outside the spin lock so the lock is held only for the swap.
    if (previous != nullptr)
        retire (previous);

    purgeRetired();
}

void MIDI_PORTS_Control::retire (MidiDeviceListEntry::Ptr entry)
{
    retired.addIfNotAlreadyThere (entry.get());
}

void MIDI_PORTS_Control::purgeRetired()
{
    // An entry still referenced elsewhere (a list, or a sender on another thread)
    // stays here until the next purge, so its port is closed on this thread.
    for (int i = retired.size(); --i >= 0;)
        if (retired.getObjectPointerUnchecked (i)->getReferenceCount() == 1)
            retired.remove (i);
}

//==============================================================================
void MIDI_PORTS_Control::run()
{
    // Messages carry the time they are due; the port's own timed thread sends
    // them then. Forwarding every millisecond keeps immediate messages immediate.
    while (! threadShouldExit())
    {
        forwardQueuedMessages();
        // stopThread wakes this wait, so the thread does not linger for the full millisecond.
        wait (1);
    }
}

void MIDI_PORTS_Control::forwardQueuedMessages()
{
    const std::lock_guard<std::mutex> lock (forwardingMutex);
    // The entry is taken once for the whole drain. With no port, the callback sends nothing for
    // each message.
    const auto entry = outputForSending();

    queue.drain ([&] (const juce::uint8* bytes, int size, double timeMs)
    {
        if (entry == nullptr || entry->output == nullptr)
            return;

        tap.record (MidiTap::Direction::toInstrument, bytes, size, timeMs);
        forwardBuffer.clear();
        // Each message goes at sample 0 with a rate of 1000, so the port sends it exactly at
        // timeMs.
        forwardBuffer.addEvent (bytes, size, 0);
        entry->output->sendBlockOfMessages (forwardBuffer, timeMs, 1000.0);
    });
}

bool MIDI_PORTS_Control::queueMessage (const juce::uint8* bytes, int size, double timeMs)
{
    return outputOpen && queue.push (bytes, size, timeMs);
}

bool MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    bool allQueued = true;

    for (const auto meta : buffer)
        allQueued &= queueMessage (meta.data, meta.numBytes, now + meta.samplePosition);

    return allQueued;
}

bool MIDI_PORTS_Control::sendBlock (const juce::MidiBuffer& buffer, int delayMs, double sampleRate)
{
    if (sampleRate <= 0.0)
        return false;

    // Negative delays count as 0. With delayMs 5 and a rate of 48000, position 480 is due at now +
    // 5 + 10 ms.
    const double start = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, delayMs);
    bool allQueued = true;

    for (const auto meta : buffer)
        allQueued &= queueMessage (meta.data, meta.numBytes, start + meta.samplePosition * 1000.0 / sampleRate);

    return allQueued;
}

bool MIDI_PORTS_Control::sendAt (const juce::uint8* bytes, int size, int position, int delayMs, double sampleRate)
{
    double time = juce::Time::getMillisecondCounterHiRes();

    // For position <= 0 the delay is ignored too. With position 96, delayMs 3 and a rate of 48000,
    // the message is due at now + 3 + 2 ms.
    if (position > 0 && sampleRate > 0.0)
        time += juce::jmax (0, delayMs) + position * 1000.0 / sampleRate;

    return queueMessage (bytes, size, time);
}

bool MIDI_PORTS_Control::sendShortMessage (juce::uint8 status, int data1, int data2, int numBytes)
{
    // Both data bytes are cut to 7 bits, and numBytes chooses whether data2 is sent.
    const juce::uint8 bytes[] = { status, (juce::uint8) (data1 & 0x7F), (juce::uint8) (data2 & 0x7F) };
    return queueMessage (bytes, numBytes, juce::Time::getMillisecondCounterHiRes());
}

bool MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    // The unsigned cast also rejects negative programs. The channel is not checked here;
    // channelNibble clamps it.
    return (unsigned) program <= 127
        && sendShortMessage ((juce::uint8) (MidiProtocol::programChange | channelNibble (channel)), program, 0, 2);
}

bool MIDI_PORTS_Control::sendChannelPressure (int channel, int value)
{
    // Channel 0 passes the check, and channelNibble turns it into nibble 0, the same as channel 1.
    return (unsigned) channel <= 16
        && sendShortMessage ((juce::uint8) (MidiProtocol::channelPressure | channelNibble (channel)), value, 0, 2);
}

bool MIDI_PORTS_Control::sendPolyPressure (int channel, int note, int value)
{
    return (unsigned) channel <= 16
        && sendShortMessage ((juce::uint8) (MidiProtocol::polyPressure | channelNibble (channel)), note, value, 3);
}

bool MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    // The low 7 bits go first and the next 7 second: 8192 is sent as 0x00, 0x40.
    return (unsigned) channel <= 16
        && sendShortMessage ((juce::uint8) (MidiProtocol::pitchWheel | channelNibble (channel)), value, value >> 7, 3);
}

bool MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    return (unsigned) channel <= 16
        && sendShortMessage ((juce::uint8) (MidiProtocol::controlChange | channelNibble (channel)), controller, value, 3);
}

bool MIDI_PORTS_Control::sendSysEx (const juce::MemoryBlock& message)
{
    // A SysEx goes to the port whole, queued behind whatever was sent before it:
    // a port that is handed a SysEx in pieces (JUCE's ALSA output encodes every
    // write on its own) turns none of them into a SysEx event.
    if (message.isEmpty())
        return false;

    return queueMessage (static_cast<const juce::uint8*> (message.getData()), (int) message.getSize(),
                         juce::Time::getMillisecondCounterHiRes());
}

//==============================================================================
void MIDI_PORTS_Control::TappedInput::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    // The tap gets the arrival time on the counter, not the message's own timestamp, before the
    // controller sees the message.
    tap.record (MidiTap::Direction::fromInstrument, message.getRawData(), message.getRawDataSize(),
                juce::Time::getMillisecondCounterHiRes());
    next.handleIncomingMidiMessage (source, message);
}

void MIDI_PORTS_Control::TappedInput::handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data,
                                                                 int size, double time)
{
    // Partial SysEx chunks are passed on without being recorded in the tap.
    next.handlePartialSysexMessage (source, data, size, time);
}
