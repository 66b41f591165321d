#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The 400-byte settings block "ph12plugstV2.dat": MIDI options, the channel of
    everything sent and the delay per sample rate. The file holds exactly the
    block; 32-bit values are stored most significant byte first.
*/
class SettingsBlock
{
public:
    static constexpr int size = 400;
    static constexpr const char* fileName = "ph12plugstV2.dat";

    enum Byte
    {
        thruHostToOutByte = 4,
        channelByte = 6,
        clockByte = 7,
        thruInToHostByte = 10,
        totalRecallOffByte = 12,
        latencyMarkerOffset = 68,
        delayTableOffset = 172,
        delayPresetOffset = 196,
        delayEntry6Offset = 200
    };

    static constexpr juce::uint32 latencyMarker = 333;
    static constexpr int numDelays = 7;

    SettingsBlock();

    /** 400 zero bytes, then bytes 0..2 = 255 and byte 3 = 100. */
    void setDefaults();

    /** Loads (write = false) or saves (write = true) the block; a missing file is written from
        the defaults, a file shorter than the block gives the defaults. Byte 6 is kept at 1..16.
        Saving writes only the bytes this block changed since it was loaded or last saved into
        the file as it is now (another instance may have saved its own changes meanwhile),
        one writer at a time; the rest of the file stays as it is. */
    void sync (const juce::File& file, bool write);

    juce::uint8 get (int index) const noexcept;
    void set (int index, juce::uint8 value) noexcept;

    juce::uint32 get32 (int offset) const noexcept;
    void set32 (int offset, juce::uint32 value) noexcept;

    /** The channel 1..16 (a stored value outside that range is set to 1 on load). */
    int channel() const noexcept { return bytes[channelByte]; }

    /** Resets the latency part when its marker is missing, then returns the seven delays. */
    juce::Array<int> loadDelays();

    /** Stores the delay mode and the delay table (and the marker). */
    void storeDelays (int delayMode, const juce::Array<int>& delays);

    const juce::uint8* data() const noexcept { return bytes.data(); }

private:
    using Bytes = std::array<juce::uint8, size>;

    void load (const juce::File& file);
    bool save (const juce::File& file);
    static bool read (const juce::File& file, Bytes& into);
    void keepChannelInRange() noexcept;

    Bytes bytes {};
    Bytes loaded {};   // as last read or written: what differs from it is this block's own change
};
