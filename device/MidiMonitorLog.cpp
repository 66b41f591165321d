/*
 * Turns raw MIDI bytes in both directions into a bounded list of readable lines for a monitor,
 * keeping the raw bytes of each SysEx line. takeFrom drains both directions of a MidiTap, merges
 * them by time and passes each message through add, which runs describe and then append. describe
 * keeps per-direction state: the last bank select, an NRPN assembler, and counters of timing clock
 * and active sensing. Because of that state, a message is described even when its line is not
 * kept. text, lineText and sysexBytes read the kept lines back.
 */
#include "MidiMonitorLog.h"
#include "device/midi/MidiProtocol.h"
#include "device/midi/SysExMessages.h"
#include "model/GlobalSettings.h"
#include "model/NoteNames.h"
#include "model/ParDes.h"

namespace
{
    constexpr juce::uint8 activeSensing = 0xFE;
    constexpr int numBanks = MidiProtocol::numBanks, numSlots = MidiProtocol::numSlots;

    juce::String channelSuffix (int status)
    {
        // The low nibble is the channel 0..15, shown 1-based: status 0x93 gives " (ch 4)".
        return " (ch " + juce::String ((status & 0x0F) + 1) + ")";
    }

    juce::String bytesSuffix (int size)
    {
        return ", " + juce::String (size) + " bytes";
    }

    juce::String systemMessage (const juce::uint8* bytes, int size)
    {
        switch (bytes[0])
        {
            case 0xFA: return "Start";
            case 0xFB: return "Continue";
            case 0xFC: return "Stop";
            case 0xFF: return "Reset";
            // The position is 14 bits, low byte first: data 0x10 0x02 gives 16 + 2 x 128 = 272.
            case 0xF2: return size >= 3 ? "Song position " + juce::String (bytes[1] + 128 * bytes[2]) : juce::String ("Song position");
            default:   return "System message " + juce::String::toHexString (bytes[0]).toUpperCase();
        }
    }
}

//==============================================================================
MidiMonitorLog::MidiMonitorLog (const ParameterTable& t, int max)
    : table (t), maxLines (juce::jmax (1, max)),
      wallClockOffset ((double) juce::Time::currentTimeMillis() - juce::Time::getMillisecondCounterHiRes())
{
}

// Returns true only when a line was kept. Clock, active sensing, bank select, unfinished NRPN
// parts and unknown statuses describe to empty text and give no line.
bool MidiMonitorLog::add (bool outgoing, const juce::uint8* bytes, int size, double timeMs, bool keepLine)
{
    if (bytes == nullptr || size <= 0)
        return false;

    // Only the branches that set kind change it, so pressure messages and system messages stay
    // Kind::other.
    Kind kind = Kind::other;
    auto text = describe (outgoing, bytes, size, kind);

    // describe has already run at this point, so its counters and per-direction bank and NRPN
    // state stay current even when the caller discards the line.
    if (text.isEmpty() || ! keepLine)
        return false;

    Line line { timeMs, outgoing, kind, std::move (text), {} };

    // Only SysEx lines carry bytes; every other line's block stays empty, which keeps sysexBytes
    // to SysEx alone.
    if (kind == Kind::sysex)
        line.sysex.replaceAll (bytes, (size_t) size);

    append (std::move (line));
    return true;
}

void MidiMonitorLog::append (Line line)
{
    lines.push_back (std::move (line));

    // maxLines is at least 1 (the constructor limits it). The oldest lines go first, and dropped
    // counts each one removed.
    while ((int) lines.size() > maxLines)
    {
        lines.pop_front();
        ++dropped;
    }
}

// Returns the number of messages drained, not the number of lines kept.
int MidiMonitorLog::takeFrom (MidiTap& tap, bool keepLines)
{
    struct Taken { double timeMs; bool outgoing; std::vector<juce::uint8> bytes; };
    std::vector<Taken> taken;

    // Both directions are collected before anything is described, so their messages can be put
    // into one order by time.
    for (const auto direction : { MidiTap::Direction::toInstrument, MidiTap::Direction::fromInstrument })
        tap.drain (direction, [&] (MidiTap::Direction d, const juce::uint8* bytes, int size, double timeMs)
        {
            taken.push_back ({ timeMs, d == MidiTap::Direction::toInstrument, { bytes, bytes + size } });
        });

    // Each direction is in order already; merging by time puts answers after their requests.
    std::stable_sort (taken.begin(), taken.end(), [] (const Taken& a, const Taken& b) { return a.timeMs < b.timeMs; });

    // add is called for every message, kept or not, so the describe state follows the whole
    // stream.
    for (const auto& t : taken)
        add (t.outgoing, t.bytes.data(), (int) t.bytes.size(), t.timeMs, keepLines);

    return (int) taken.size();
}

void MidiMonitorLog::clear()
{
    lines.clear();
    // The per-direction bank and NRPN state are left as they are.
    clocks = {};
    sensing = {};
    dropped = 0;
}

//==============================================================================
juce::String MidiMonitorLog::timeText (double timeMs) const
{
    // The offset from the constructor maps millisecond-counter times to wall-clock milliseconds.
    // The remainder gives the milliseconds padded to three digits, so 7 becomes "007".
    const auto wall = (juce::int64) (timeMs + wallClockOffset);
    return juce::Time (wall).formatted ("%H:%M:%S") + "." + juce::String (wall % 1000).paddedLeft ('0', 3);
}

juce::String MidiMonitorLog::lineText (const Line& line) const
{
    // " OUT " and " IN " have the same width, so the text of each line starts in the same column.
    return timeText (line.timeMs) + (line.outgoing ? "  OUT  " : "  IN   ") + line.text;
}

juce::String MidiMonitorLog::text (int kindMask) const
{
    juce::String result;

    // kindMask has one bit per Kind value: a line is kept when bit (int) line.kind is set.
    for (const auto& line : lines)
        if ((kindMask & (1 << (int) line.kind)) != 0)
            result << lineText (line) << juce::newLine;

    return result;
}

juce::MemoryBlock MidiMonitorLog::sysexBytes() const
{
    juce::MemoryBlock result;

    // Non-SysEx lines add nothing, so the result is the kept SysEx messages back to back, oldest
    // first.
    for (const auto& line : lines)
        result.append (line.sysex.getData(), line.sysex.getSize());

    return result;
}

//==============================================================================
juce::String MidiMonitorLog::location (int bank, int program)
{
    // Programs are shown 1-based. A bank outside 0..numBanks-1, such as -1 before any bank select,
    // shows only the program.
    const auto slot = "P " + juce::String (program + 1);

    if (! juce::isPositiveAndBelow (bank, numBanks))
        return slot;

    // Banks 0..3 are U1..U4 and higher banks count from F1: bank 5, program 9 gives "F2 P 10".
    return (bank < 4 ? "U" + juce::String (bank + 1) : "F" + juce::String (bank - 3)) + " " + slot;
}

juce::String MidiMonitorLog::describe (bool outgoing, const juce::uint8* bytes, int size, Kind& kind)
{
    // Index 1 is outgoing and 0 is incoming, so interleaved streams never mix their bank selects
    // or NRPN parts.
    auto& direction = directions[outgoing ? 1 : 0];
    const int status = bytes[0];
    // Missing data bytes read as 0, so short messages never read past size.
    const int data1 = size > 1 ? bytes[1] : 0, data2 = size > 2 ? bytes[2] : 0;

    if (status == MidiProtocol::timingClock)  { ++clocks[outgoing ? 1 : 0]; return {}; }
    if (status == activeSensing)              { ++sensing[outgoing ? 1 : 0]; return {}; }

    if (status == MidiProtocol::sysexStart)
    {
        kind = Kind::sysex;
        return describeSysEx (bytes, size);
    }

    if (status < 0x80)
        return "Data without status" + bytesSuffix (size);

    if (status >= 0xF0)
        return systemMessage (bytes, size);

    switch (status & 0xF0)
    {
        case MidiProtocol::noteOn:
            kind = Kind::note;
            // A note on with velocity 0 is shown as a note off.
            if (data2 > 0)
                return "Note on " + NoteNames::name (data1) + " velocity " + juce::String (data2) + channelSuffix (status);
            return "Note off " + NoteNames::name (data1) + channelSuffix (status);

        case MidiProtocol::noteOff:
            kind = Kind::note;
            return "Note off " + NoteNames::name (data1) + channelSuffix (status);

        case MidiProtocol::controlChange:
        {
            auto text = describeController (direction, data1, data2, kind);
            // Parameter lines come from NRPN and carry no channel suffix. Empty text (a bank
            // select or an unfinished NRPN) stays empty.
            return text.isEmpty() || kind == Kind::parameter ? text : text + channelSuffix (status);
        }

        case MidiProtocol::programChange:
            kind = Kind::program;
            // The bank is the last bank select seen in this direction.
            return "Program change " + location (direction.bank, data1) + channelSuffix (status);

        case MidiProtocol::pitchWheel:
            kind = Kind::controller;
            // 14 bits, low byte first: data 0x00 0x40 gives 8192.
            return "Pitch bend " + juce::String (data1 + 128 * data2) + channelSuffix (status);

        case MidiProtocol::polyPressure:
            return "Key pressure " + NoteNames::name (data1) + " = " + juce::String (data2) + channelSuffix (status);

        case MidiProtocol::channelPressure:
            return "Channel pressure " + juce::String (data1) + channelSuffix (status);

        default:
            return {};
    }
}

juce::String MidiMonitorLog::describeController (Direction& direction, int number, int value, Kind& kind)
{
    using namespace MidiProtocol;

    if (number == bankSelect)
    {
        // Shown with the program change it leads to.
        direction.bank = value;
        return {};
    }

    if (number == nrpnMsb || number == nrpnLsb || number == dataEntryMsb || number == dataEntryLsb)
    {
        // Each part goes into the assembler, and a line appears only when the assembler reports a
        // complete number and value.
        const auto change = direction.nrpn.feed (number, value);

        if (! change.isComplete())
            return {};

        kind = Kind::parameter;
        return describeParameter (change.number, change.value);
    }

    // This controller is absorbed without a line.
    if (number == bankSelectMsb)
        return {};

    kind = Kind::controller;
    return "Controller " + juce::String (number) + " = " + juce::String (value);
}

juce::String MidiMonitorLog::describeParameter (int number, int value) const
{
    if (number >= GlobalSettings::firstGlobalNrpn)
    {
        // Numbers from firstGlobalNrpn up are globals counted from 0. A k past numGlobals, or one
        // without a name, falls back to the raw number.
        const int k = number - GlobalSettings::firstGlobalNrpn;
        const auto name = GlobalSettings::globalName (k);

        if (k < GlobalSettings::numGlobals && name.isNotEmpty())
            return "Global " + name + " = " + GlobalSettings::globalValueText (k, value);

        return "NRPN " + juce::String (number) + " = " + juce::String (value);
    }

    const int index = table.parameterOfNrpn (number);

    // Numbers that select no parameter are shown as they are.
    const auto name = juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters) && (index != 0 || number == 0)
                          ? table.parameterName (index) : juce::String();

    if (name.isEmpty())
        return "NRPN " + juce::String (number) + " = " + juce::String (value);

    // Indices below numLayerParameters belong to layer A and the rest to layer B.
    const auto layer = index < ParameterTable::numLayerParameters ? "A " : "B ";
    return layer + name + " = " + ParDes::displayText (table.displayType (index), value);
}

juce::String MidiMonitorLog::describeSysEx (const juce::uint8* bytes, int size)
{
    using Kind = SysExMessages::Parsed::Kind;

    // A message counts as complete only when its last byte is the SysEx end byte.
    if (size < 2 || bytes[size - 1] != MidiProtocol::sysexEnd)
        return "malformed SysEx" + bytesSuffix (size) + " (no end byte)";

    // This is the standard universal non-realtime identity request: F0 7E, device byte, 06 01, F7.
    if (size == 6 && bytes[1] == SysExMessages::universalNonRealtime && bytes[3] == 0x06 && bytes[4] == 0x01)
        return "identity request";

    const auto parsed = SysExMessages::parse (bytes, size, numBanks, numSlots);

    switch (parsed.kind)
    {
        case Kind::identityReply:  return "identity reply" + bytesSuffix (size);
        case Kind::programDump:    return "program dump " + location (parsed.bank, parsed.program) + bytesSuffix (size);
        case Kind::editBufferDump: return "edit buffer dump" + bytesSuffix (size);
        case Kind::globalDump:     return "global dump" + bytesSuffix (size);
        case Kind::other:          break;
    }

    // The maker byte and one of the two model bytes mark the instrument's own messages, whose
    // command is byte 3.
    const bool ours = size >= 5 && bytes[1] == SysExMessages::maker
                   && (bytes[2] == SysExMessages::moduleModel || bytes[2] == SysExMessages::keyboardModel);

    if (! ours)
        return "SysEx" + bytesSuffix (size);

    switch (bytes[3])
    {
        case SysExMessages::programDumpRequest:
            return size == 7 ? "program request " + location (bytes[4], bytes[5]) : "malformed program request" + bytesSuffix (size);
        case SysExMessages::editBufferRequest: return size == 5 ? juce::String ("edit buffer request") : "malformed edit buffer request" + bytesSuffix (size);
        case SysExMessages::globalRequest:     return size == 5 ? juce::String ("global request") : "malformed global request" + bytesSuffix (size);
        // A dump command that reaches this switch did not parse as a dump, so it is shown as
        // malformed.
        case SysExMessages::programDump:       return "malformed program dump" + bytesSuffix (size);
        case SysExMessages::editBufferDump:    return "malformed edit buffer dump" + bytesSuffix (size);
        default:                               return "SysEx command " + juce::String::toHexString (bytes[3]).toUpperCase() + bytesSuffix (size);
    }
}
