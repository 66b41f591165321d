/*
 * Plays the instrument's side of a MIDI conversation over two virtual devices. Bytes written to
 * its output device arrive through the VirtualMidiSink callback and are queued. A thread of its
 * own takes them apart into messages with the same assembler that system input ports use. Each
 * message is applied to state under stateLock, recorded under receivedLock for tests, and then
 * answered, when a reply was built, through the shared VirtualMidiSource that feeds its input
 * device. Test calls that mimic the panel write into that same source, passing through the lossy
 * link on the way.
 */
#include "InstrumentSimulator.h"
#include "device/midi/SysExMessages.h"
#include "device/midi/VirtualMidiConnection.h"
#include "device/midi/VirtualMidiService.h"
#include "device/midi/VirtualMidiSource.h"
#include "model/FactoryBanks.h"

// The assembler the system's input ports use: the simulator takes its bytes
// apart exactly as an input port would.
#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // The instrument's side of the messages the plug-in builds and parses.
    using SysExMessages::maker;
    using SysExMessages::moduleModel;
    using SysExMessages::keyboardModel;
    constexpr auto programDumpCommand = SysExMessages::programDump;
    constexpr auto editBufferDumpCommand = SysExMessages::editBufferDump;
    constexpr auto programRequest = SysExMessages::programDumpRequest;
    constexpr auto editBufferRequest = SysExMessages::editBufferRequest;
    constexpr auto globalRequest = SysExMessages::globalRequest;
    constexpr auto globalDumpCommand = SysExMessages::globalDump;

    // NRPN numbers from here up address globals: NRPN 1024 is global 0, 1025 is global 1, and so
    // on.
    constexpr int firstGlobalNrpn = 1024;

    // What a new instrument holds: no transposition (coarse 12 and fine 50 are
    // the centres), channel 1, internal clock sent out, parameters sent and
    // received as NRPN, controllers and SysEx on, pressure on, linear curves.
    // The bytes after the 26 globals the instrument has are 0.
    constexpr juce::uint8 newInstrumentGlobals[] =
    {
        12, 50, 1, 1, 0, 0, 0, 1, 1, 1, 3, 1, 0, 1, 0, 0, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0
    };

    // Identity reply after the device byte: sub-ids 06 02, maker, family (2 bytes),
    // member (2 bytes), firmware version (4 bytes).
    constexpr juce::uint8 identityBody[] = { 0x06, 0x02, maker, moduleModel, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00 };

    // A bank beyond FactoryBanks' count wraps round by the modulus, and a bank with no data yields
    // the init program. Each record is read at programNumber times the record size within its
    // bank.
    ProgramRecord factoryProgram (int bank, int programNumber)
    {
        if (const auto* data = FactoryBanks::factoryBank (bank % FactoryBanks::numBanks))
            return recordFromBytes (data + programNumber * ProgramFormat::recordSize, ProgramFormat::recordSize);

        return initProgram();
    }
}

//==============================================================================
/** Hands the assembler's messages to the simulator; partial SysEx is not acted on. */
class InstrumentSimulator::Receiver
{
public:
    explicit Receiver (InstrumentSimulator& s) : simulator (s) {}

    // Only complete messages reach the simulator, so a SysEx counts only once its closing byte has
    // arrived.
    void handleIncomingMidiMessage (void*, const juce::MidiMessage& message)   { simulator.handleMessage (message); }
    void handlePartialSysexMessage (void*, const juce::uint8*, int, double)     {}

private:
    InstrumentSimulator& simulator;
};

//==============================================================================
InstrumentSimulator::InstrumentSimulator (VirtualMidiService& s)
    : service (s),
      source (std::make_shared<VirtualMidiSource>()),
      connection (std::make_shared<VirtualMidiConnection> (static_cast<VirtualMidiSink&> (*this))),
      banks ((size_t) (numBanks * ProgramFormat::numSlots)),
      assembler (std::make_unique<juce::MidiDataConcatenator> (2048))
{
    // Banks are stored flat, bank-major: bank 2 program 5 sits at 2 * numSlots + 5.
    for (int b = 0; b < numBanks; ++b)
        for (int p = 0; p < ProgramFormat::numSlots; ++p)
            banks[(size_t) (b * ProgramFormat::numSlots + p)] = factoryProgram (b, p);

    // The edit buffer starts as bank 0 program 0, matching the selection fields, which also start
    // at 0.
    edit = banks.front();
    // newInstrumentGlobals is shorter than globals, so the remaining bytes stay 0 from the array's
    // initialiser.
    std::copy (std::begin (newInstrumentGlobals), std::end (newInstrumentGlobals), globals.begin());

    // The thread starts before the devices are registered, and the destructor stops it only after
    // they are gone.
    thread = std::thread ([this] { run(); });
    inputIdentifier = service.addInputDevice (deviceName, source);
    outputIdentifier = service.addOutputDevice (deviceName, connection);
}

InstrumentSimulator::~InstrumentSimulator()
{
    // The devices leave the service and the connection is disconnected before the thread is
    // stopped and joined.
    service.removeDevice (inputIdentifier);
    service.removeDevice (outputIdentifier);
    connection->disconnect();

    {
        const std::lock_guard<std::mutex> guard (queueLock);
        // quitting is set under queueLock, so the worker cannot miss it between testing its
        // predicate and going to sleep.
        quitting = true;
    }

    queueChanged.notify_all();
    thread.join();
}

juce::String InstrumentSimulator::getInputIdentifier() const    { return inputIdentifier; }
juce::String InstrumentSimulator::getOutputIdentifier() const   { return outputIdentifier; }

//==============================================================================
void InstrumentSimulator::setPaced (bool shouldBePaced)
{
    source->setMicrosecondsPerByte (shouldBePaced ? VirtualMidiSource::dinCableMicrosecondsPerByte : 0.0);
}

void InstrumentSimulator::setSilent (bool shouldBeSilent)     { silent = shouldBeSilent; }
void InstrumentSimulator::setLossyLink (const LossyLink::Settings& settings) { lossy.configure (settings); }
int InstrumentSimulator::lossyFaults() const                  { return lossy.faultsApplied(); }
// Negative counts are treated as 0.
void InstrumentSimulator::setDumpTruncation (int bytesMissing) { dumpTruncation = juce::jmax (0, bytesMissing); }

void InstrumentSimulator::setFaultySlot (int b, int p)
{
    // An out-of-range pair stores -1, which no slot index equals, so every slot stores faithfully.
    faultySlot = isProgramSlot (b, p) ? b * ProgramFormat::numSlots + p : -1;
}

//==============================================================================
ProgramRecord InstrumentSimulator::editBuffer() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return edit;
}

ProgramRecord InstrumentSimulator::program (int b, int p) const
{
    if (! isProgramSlot (b, p))
        return initProgram();

    const std::lock_guard<std::mutex> guard (stateLock);
    return banks[(size_t) (b * ProgramFormat::numSlots + p)];
}

void InstrumentSimulator::storeProgram (int b, int p, const ProgramRecord& record)
{
    if (! isProgramSlot (b, p))
        return;

    const std::lock_guard<std::mutex> guard (stateLock);
    banks[(size_t) (b * ProgramFormat::numSlots + p)] = record;
}

int InstrumentSimulator::globalValue (int k) const
{
    if (! juce::isPositiveAndBelow (k, numGlobals))
        return 0;

    const std::lock_guard<std::mutex> guard (stateLock);
    return globals[(size_t) k];
}

void InstrumentSimulator::setGlobalValue (int k, int value)
{
    if (! juce::isPositiveAndBelow (k, numGlobals))
        return;

    const std::lock_guard<std::mutex> guard (stateLock);
    // Values are clamped to 0..255. NRPN values can exceed 127; globalDump masks them to 7 bits
    // later.
    globals[(size_t) k] = (juce::uint8) juce::jlimit (0, 255, value);
}

int InstrumentSimulator::currentBank() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return bank;
}

int InstrumentSimulator::currentProgram() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return programNumber;
}

bool InstrumentSimulator::isProgramSlot (int b, int p)
{
    return juce::isPositiveAndBelow (b, numBanks) && juce::isPositiveAndBelow (p, ProgramFormat::numSlots);
}

//==============================================================================
juce::Array<juce::MidiMessage> InstrumentSimulator::receivedMessages() const
{
    const std::lock_guard<std::mutex> guard (receivedLock);
    return received;
}

void InstrumentSimulator::clearReceivedMessages()
{
    const std::lock_guard<std::mutex> guard (receivedLock);
    received.clear();
}

bool InstrumentSimulator::waitForMessages (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (receivedLock);
    // The predicate is tested before waiting and after each wake-up. False means fewer than count
    // messages had been handled when the timeout ran out.
    return receivedChanged.wait_for (guard, std::chrono::milliseconds (timeoutMs),
                                     [&] { return received.size() >= count; });
}

void InstrumentSimulator::record (const juce::MidiMessage& message)
{
    {
        const std::lock_guard<std::mutex> guard (receivedLock);
        received.add (message);
    }

    // Notifying after the lock is released lets woken waiters take it at once.
    receivedChanged.notify_all();
}

//==============================================================================
void InstrumentSimulator::receiveMidiBytes (const juce::uint8* data, int size)
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        // Each write is copied as its own chunk, so the worker sees the writer's boundaries, such
        // as a SysEx sent in pieces.
        queue.emplace_back (data, data + size);
    }

    queueChanged.notify_all();
}

void InstrumentSimulator::run()
{
    Receiver receiver (*this);
    Bytes bytes;

    // The assembler gets its timestamp in seconds, while the counter reads milliseconds.
    while (waitForBytes (bytes))
        assembler->pushMidiData (bytes.data(), (int) bytes.size(), juce::Time::getMillisecondCounterHiRes() * 0.001,
                                 static_cast<void*> (nullptr), receiver);
}

bool InstrumentSimulator::waitForBytes (Bytes& bytes)
{
    std::unique_lock<std::mutex> guard (queueLock);
    // Quitting takes precedence over queued bytes, so anything still queued at shutdown is
    // dropped.
    queueChanged.wait (guard, [this] { return quitting || ! queue.empty(); });

    if (quitting)
        return false;

    bytes = std::move (queue.front());
    queue.pop_front();
    return true;
}

//==============================================================================
void InstrumentSimulator::handleMessage (const juce::MidiMessage& message)
{
    Bytes reply;

    // SysEx is handled whatever the channel. Other messages need a channel above 0, which excludes
    // system messages, and one the simulator listens to.
    if (message.isSysEx())
        reply = handleSysEx (message.getRawData(), message.getRawDataSize());
    else if (message.getChannel() > 0 && listensTo (message.getChannel()))
        handleChannelMessage (message);

    // Recorded before the answer goes out: whoever sees the answer also finds
    // the request in the record.
    record (message);
    answer (reply);
}

bool InstrumentSimulator::listensTo (int messageChannel) const
{
    // Global 2 holds the channel, with 0 meaning every channel.
    const auto own = globalValue (2);
    return own == 0 || own == messageChannel;
}

juce::uint8 InstrumentSimulator::deviceId() const
{
    // Universal messages address the instrument by its channel, or by 7F
    // ("everybody") while it listens to every channel.
    const auto own = globalValue (2);
    // Channel 1 gives device 0 and channel 16 gives 15; stored values above 16 count as 16.
    return (juce::uint8) (own == 0 ? 0x7f : juce::jmin (16, own) - 1);
}

int InstrumentSimulator::channel() const
{
    // A value of 0 (every channel) sends on channel 1, and values above 16 send on channel 16.
    return juce::jlimit (1, 16, globalValue (2));
}

void InstrumentSimulator::handleChannelMessage (const juce::MidiMessage& message)
{
    if (message.isController())
        handleController (message.getControllerNumber(), message.getControllerValue());
    else if (message.isProgramChange())
        selectProgram (pendingBank, message.getProgramChangeNumber());
}

void InstrumentSimulator::handleController (int controller, int value)
{
    // The instrument takes an edit when the value's low half arrives: a
    // running sequence may leave out 99, 98 and 6 but always ends with 38.
    switch (controller)
    {
        case 99: nrpnMsb = value; break;
        case 98: nrpnLsb = value; break;
        case 6:  valueMsb = value; break;
        // With 99 = 8, 98 = 0, 6 = 0 and 38 = 5, the number is 8 * 128 + 0 = 1024 and the value is
        // 5, so global 0 becomes 5. The other halves persist, so a later lone 38 reuses them.
        case 38: applyNrpn (nrpnMsb * 128 + nrpnLsb, valueMsb * 128 + value); break;
        case 32: pendingBank = value; break;
        default: break;
    }
}

void InstrumentSimulator::applyNrpn (int number, int value)
{
    if (number >= firstGlobalNrpn)
    {
        // setGlobalValue ignores numbers past the last global.
        setGlobalValue (number - firstGlobalNrpn, value);
        return;
    }

    // Numbers below 1024 go through the parameter table, and an index outside the record is
    // ignored. The stored byte keeps only the low 8 bits of the 14-bit value.
    const int index = table.parameterOfNrpn (number);

    if (juce::isPositiveAndBelow (index, ProgramFormat::recordSize))
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        edit[(size_t) index] = (juce::uint8) value;
    }
}

void InstrumentSimulator::selectProgram (int b, int p)
{
    if (! isProgramSlot (b, p))
        return;

    const std::lock_guard<std::mutex> guard (stateLock);
    bank = b;
    programNumber = p;
    edit = banks[(size_t) (b * ProgramFormat::numSlots + p)];
}

//==============================================================================
std::vector<juce::uint8> InstrumentSimulator::handleSysEx (const juce::uint8* d, int size)
{
    // A universal non-realtime (7E) message with sub-ids 06 01 is an identity request, and d[2] is
    // the device id it addresses. Six bytes is the shortest such request, from F0 to F7.
    const bool isIdentityRequest = size >= 6 && d[1] == 0x7e && d[3] == 0x06 && d[4] == 0x01;

    if (isIdentityRequest)
        return d[2] == 0x7f || d[2] == deviceId() ? identityReply() : Bytes();

    // Either model byte is accepted, but replies always carry moduleModel.
    if (size >= 5 && d[1] == maker && (d[2] == moduleModel || d[2] == keyboardModel))
        return handleInstrumentSysEx (d, size);

    return {};
}

std::vector<juce::uint8> InstrumentSimulator::handleInstrumentSysEx (const juce::uint8* d, int size)
{
    switch (d[3])
    {
        case programRequest:
            // Seven bytes cover F0, maker, model, command, bank, program and F7. A request for an
            // out-of-range slot gets no reply.
            return size >= 7 && isProgramSlot (d[4], d[5]) ? programDump (d[4], d[5]) : Bytes();

        case editBufferRequest:
            return editBufferDump();

        case globalRequest:
            return globalDump();

        case programDumpCommand:
            // A dump is taken only at exactly the expected length, so a truncated dump changes
            // nothing. The bank and program come from the message, and storeProgram ignores slots
            // outside the banks.
            if (size == ProgramFormat::programDumpSize)
                storeDump (d[4], d[5], d + ProgramFormat::programDumpDataOffset);
            return {};

        case editBufferDumpCommand:
            // Bank and program -1 tell storeDump to write the edit buffer.
            if (size == ProgramFormat::editBufferMessageSize)
                storeDump (-1, -1, d + ProgramFormat::editBufferDataOffset);
            return {};

        default:
            return {};
    }
}

void InstrumentSimulator::storeDump (int b, int p, const juce::uint8* packed)
{
    auto record = unpackProgram (packed);

    // One bit of the first name character flips: the program keeps working, but differs.
    if (b >= 0 && b * ProgramFormat::numSlots + p == faultySlot)
        record[(size_t) ProgramFormat::nameOffset] ^= 1;

    // A negative bank marks the edit buffer; program slots go through storeProgram, which takes
    // stateLock itself.
    if (b < 0)
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        edit = record;
    }
    else
    {
        storeProgram (b, p, record);
    }
}

//==============================================================================
void InstrumentSimulator::answer (const Bytes& bytes)
{
    // A silent instrument still builds the reply, so the request was already applied and recorded;
    // only the sending is skipped. An empty reply sends nothing either way.
    if (! silent && ! bytes.empty())
        transmit (bytes.data(), (int) bytes.size());
}

std::vector<juce::uint8> InstrumentSimulator::dumpMessage (Bytes header, const ProgramRecord& record) const
{
    const auto packed = packProgram (record);
    // With a truncation of 3, a packed record of n bytes keeps n - 3. A truncation beyond n keeps
    // nothing, yet the header and F7 still go out.
    const auto keep = packed.size() - (size_t) juce::jmin ((int) packed.size(), dumpTruncation.load());

    header.insert (header.end(), packed.begin(), packed.begin() + (std::ptrdiff_t) keep);
    header.push_back (0xf7);
    return header;
}

std::vector<juce::uint8> InstrumentSimulator::programDump (int b, int p) const
{
    // Bank and program echo the request's bytes, which isProgramSlot has already bounded.
    return dumpMessage ({ 0xf0, maker, moduleModel, programDumpCommand, (juce::uint8) b, (juce::uint8) p },
                        program (b, p));
}

std::vector<juce::uint8> InstrumentSimulator::editBufferDump() const
{
    return dumpMessage ({ 0xf0, maker, moduleModel, editBufferDumpCommand }, editBuffer());
}

std::vector<juce::uint8> InstrumentSimulator::globalDump() const
{
    Bytes bytes { 0xf0, maker, moduleModel, globalDumpCommand };

    {
        const std::lock_guard<std::mutex> guard (stateLock);

        // Stored values may exceed 7 bits after an odd NRPN; the wire cannot.
        for (auto g : globals)
            bytes.push_back ((juce::uint8) (g & 0x7f));
    }

    bytes.push_back (0xf7);
    return bytes;
}

std::vector<juce::uint8> InstrumentSimulator::identityReply() const
{
    // The reply carries this instrument's own device id, even when the request was addressed to
    // 7F.
    Bytes bytes { 0xf0, 0x7e, deviceId() };

    for (auto b : identityBody)
        bytes.push_back (b);

    bytes.push_back (0xf7);
    return bytes;
}

//==============================================================================
void InstrumentSimulator::send (const juce::MidiMessage& message)
{
    transmit (message.getRawData(), message.getRawDataSize());
}

void InstrumentSimulator::transmit (const juce::uint8* bytes, int size)
{
    // lossy.next() picks the fault for this one message. Drop sends nothing, and repeat writes the
    // message twice back to back. Delay holds the line for LossyLink::delayMs before the single
    // write.
    switch (lossy.next())
    {
        case LossyLink::Fault::drop:
            return;

        case LossyLink::Fault::repeat:
            source->write (bytes, size);
            break;

        case LossyLink::Fault::delay:
            source->holdLine (LossyLink::delayMs);
            break;

        case LossyLink::Fault::none:
            break;
    }

    source->write (bytes, size);
}

bool InstrumentSimulator::turnKnob (int index, int value)
{
    // Both checks run before the edit buffer is touched, so a parameter without an NRPN changes
    // nothing.
    const int number = table.nrpnOf (index);

    if (number == ParameterTable::noNrpn || ! juce::isPositiveAndBelow (index, ProgramFormat::recordSize))
        return false;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        edit[(size_t) index] = (juce::uint8) value;
    }

    const auto c = channel();
    // Number and value are split into 7-bit halves: number 300 with value 200 sends 99 = 2, 98 =
    // 44, 6 = 1, 38 = 72.
    send (juce::MidiMessage::controllerEvent (c, 99, (number >> 7) & 0x7f));
    send (juce::MidiMessage::controllerEvent (c, 98, number & 0x7f));
    send (juce::MidiMessage::controllerEvent (c, 6, (value >> 7) & 0x7f));
    send (juce::MidiMessage::controllerEvent (c, 38, value & 0x7f));
    return true;
}

void InstrumentSimulator::playNote (int note, int velocity)
{
    send (juce::MidiMessage::noteOn (channel(), note & 0x7f, (juce::uint8) juce::jlimit (0, 127, velocity)));
}

void InstrumentSimulator::releaseNote (int note)
{
    send (juce::MidiMessage::noteOff (channel(), note & 0x7f, (juce::uint8) 0));
}

void InstrumentSimulator::pickProgram (int b, int p)
{
    if (! isProgramSlot (b, p))
        return;

    // The program is loaded locally before anything is sent, as a panel press would do.
    selectProgram (b, p);
    // The bank goes out on controller 32 only, the same controller handleController reads bank
    // select from.
    send (juce::MidiMessage::controllerEvent (channel(), 32, b));
    send (juce::MidiMessage::programChange (channel(), p));
}

void InstrumentSimulator::sendController (int controller, int value)
{
    send (juce::MidiMessage::controllerEvent (channel(), controller & 0x7f, value & 0x7f));
}

void InstrumentSimulator::sendPitchBend (int value)
{
    // Out-of-range values are clamped to 0..16383 rather than masked.
    send (juce::MidiMessage::pitchWheel (channel(), juce::jlimit (0, 16383, value)));
}

void InstrumentSimulator::sendChannelPressure (int value)
{
    send (juce::MidiMessage::channelPressureChange (channel(), value & 0x7f));
}

void InstrumentSimulator::sendPolyPressure (int note, int value)
{
    send (juce::MidiMessage::aftertouchChange (channel(), note & 0x7f, value & 0x7f));
}

void InstrumentSimulator::sendRaw (const Bytes& bytes)
{
    // Raw bytes pass through the lossy link like any other message.
    transmit (bytes.data(), (int) bytes.size());
}
