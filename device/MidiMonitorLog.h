#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <deque>

#include "device/NrpnAssembler.h"
#include "device/midi/MidiTap.h"
#include "model/ParameterTable.h"

//==============================================================================
/**
    The MIDI monitor's record of the link: every message that went to or came
    from the instrument, decoded into one line of words ("A LPF Freq = 80",
    "Program change U3 P 17", "program dump U1 P 5, 1178 bytes", "Note on C5 ...").

    NRPN controllers are gathered into the one parameter change they carry and
    a bank select into the program change that follows; clock and active
    sensing are only counted. The log keeps at most maxLines lines and drops its
    own oldest ones beyond that.

    Message thread only: it reads the tap's copies, never the link itself.
*/
class MidiMonitorLog
{
public:
    /** The kinds a line can be filtered by. */
    enum class Kind { parameter, program, sysex, note, controller, other };
    static constexpr int numKinds = 6;

    struct Line
    {
        double timeMs = 0.0;         // millisecond counter (hi-res) when it went out or came in
        bool outgoing = false;       // true: to the instrument
        Kind kind = Kind::other;
        juce::String text;
        juce::MemoryBlock sysex;     // the whole message, for SysEx lines
    };

    static constexpr int defaultMaxLines = 5000;

    explicit MidiMonitorLog (const ParameterTable& table, int maxLines = defaultMaxLines);

    //==============================================================================
    /** Decodes one message; the line it gives (if any) is appended unless keepLine is false
        (the decoding state still follows). Returns true when a line was added. */
    bool add (bool outgoing, const juce::uint8* bytes, int size, double timeMs, bool keepLine = true);

    /** Takes everything the tap recorded in both directions, in time order, keeping the lines
        or only following them; returns the number of messages taken. */
    int takeFrom (MidiTap& tap, bool keepLines = true);

    /** Forgets every line and count. */
    void clear();

    //==============================================================================
    /** The lines held, oldest first. */
    const std::deque<Line>& getLines() const noexcept { return lines; }

    /** Lines dropped because the log was full. */
    juce::int64 getNumDropped() const noexcept { return dropped; }

    /** Clock (F8) and active-sensing (FE) messages counted in one direction. */
    juce::int64 getClockCount (bool outgoing) const noexcept { return clocks[outgoing ? 1 : 0]; }
    juce::int64 getSensingCount (bool outgoing) const noexcept { return sensing[outgoing ? 1 : 0]; }

    /** "12:04:31.250  OUT  A LPF Freq = 80". */
    juce::String lineText (const Line& line) const;

    /** The time of a line as the wall clock read it: "12:04:31.250". */
    juce::String timeText (double timeMs) const;

    /** Every line of the kinds shown (bit k set for kind k), one a line. */
    juce::String text (int kindMask) const;

    /** Every SysEx message held, oldest first, one after the other (a .syx file). */
    juce::MemoryBlock sysexBytes() const;

    //==============================================================================
    /** The words for one message; an empty text for a message that makes no line of its own. */
    juce::String describe (bool outgoing, const juce::uint8* bytes, int size, Kind& kind);

    /** "U3 P 17" for bank 2, program 16; "P 17" for an unknown bank. */
    static juce::String location (int bank, int program);

    /** The SysEx in words: "program dump U1 P 5, 1178 bytes", "global request", "malformed SysEx, 9 bytes". */
    static juce::String describeSysEx (const juce::uint8* bytes, int size);

private:
    struct Direction
    {
        NrpnAssembler nrpn;
        int bank = -1;   // the last bank select, for the program changes that follow
    };

    juce::String describeController (Direction&, int number, int value, Kind& kind);
    juce::String describeParameter (int number, int value) const;
    void append (Line line);

    const ParameterTable& table;
    const int maxLines;
    const double wallClockOffset;
    std::deque<Line> lines;
    std::array<Direction, 2> directions;
    std::array<juce::int64, 2> clocks {}, sensing {};
    juce::int64 dropped = 0;
};
