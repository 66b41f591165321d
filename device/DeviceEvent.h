#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What the device controller tells the processor and the editor: a kind, an
    index and a value (and a channel for the MIDI kinds).

    The kinds keep the numbers of their classes (parameter 0x10, refresh 0x11,
    ...) so logs read the same as the instrument's documentation of the link.
*/
struct DeviceEvent
{
    enum class Kind : juce::uint8
    {
        none          = 0x00,
        parameter     = 0x10,   // index: parameter 0..1029, value: its value
        refresh       = 0x11,   // the current program was replaced
        online        = 0x12,
        offline       = 0x13,
        transferEnd   = 0x16,
        transferStep  = 0x17,   // index: bank, value: program
        transferMissing = 0x18, // index: bank, value: program; a reception gave up on it
        bankChanged   = 0x19,
        sliders       = 0x1A,
        latch         = 0x1B,   // index: 1 or 2
        pageSelect    = 0x21,   // index: the keyboard's page key
        transportStop = 0x22,   // the host's transport stopped
        hostValue     = 0x30,   // index: controller-side host parameter 624..881, value: its value
        noteOff       = 0x80,   // channel, index: note
        noteOn        = 0x90,   // channel, index: note, value: velocity
        controller    = 0xB0,   // channel, index: controller number, value
        pitchBend     = 0xE0    // channel, value: 14-bit bend
    };

    Kind kind = Kind::none;
    juce::uint8 channel = 0;
    juce::int16 index = 0;
    juce::int32 value = 0;

    //==============================================================================
    static constexpr DeviceEvent make (Kind k, int i = 0, int v = 0, int ch = 0) noexcept
    {
        return { k, (juce::uint8) ch, (juce::int16) i, (juce::int32) v };
    }

    static constexpr DeviceEvent parameterChange (int index, int value) noexcept { return make (Kind::parameter, index, value); }
    static constexpr DeviceEvent refresh() noexcept                              { return make (Kind::refresh); }
    static constexpr DeviceEvent online() noexcept                               { return make (Kind::online); }
    static constexpr DeviceEvent offline() noexcept                              { return make (Kind::offline); }
    static constexpr DeviceEvent transferEnd() noexcept                          { return make (Kind::transferEnd); }
    static constexpr DeviceEvent transferProgress (int bank, int program) noexcept { return make (Kind::transferStep, bank, program); }
    static constexpr DeviceEvent transferMissing (int bank, int program) noexcept { return make (Kind::transferMissing, bank, program); }
    static constexpr DeviceEvent bankChanged() noexcept                          { return make (Kind::bankChanged); }
    static constexpr DeviceEvent sliders() noexcept                              { return make (Kind::sliders); }
    static constexpr DeviceEvent latch (int which) noexcept                      { return make (Kind::latch, which); }
    static constexpr DeviceEvent pageSelect (int key) noexcept                   { return make (Kind::pageSelect, key); }
    static constexpr DeviceEvent transportStopped() noexcept                     { return make (Kind::transportStop); }
    static constexpr DeviceEvent hostValue (int hostIndex, int value) noexcept   { return make (Kind::hostValue, hostIndex, value); }
    static constexpr DeviceEvent noteOff (int channel, int note) noexcept        { return make (Kind::noteOff, note, 0, channel); }
    static constexpr DeviceEvent noteOn (int channel, int note, int velocity) noexcept { return make (Kind::noteOn, note, velocity, channel); }
    static constexpr DeviceEvent controllerChange (int channel, int number, int value) noexcept { return make (Kind::controller, number, value, channel); }
    static constexpr DeviceEvent pitchBend (int channel, int bend) noexcept      { return make (Kind::pitchBend, 0, bend, channel); }

    constexpr bool operator== (const DeviceEvent& other) const noexcept
    {
        return kind == other.kind && channel == other.channel && index == other.index && value == other.value;
    }

    constexpr bool operator!= (const DeviceEvent& other) const noexcept { return ! operator== (other); }
};

/** Readable test failures. */
inline std::ostream& operator<< (std::ostream& os, const DeviceEvent& e)
{
    return os << "{0x" << std::hex << (int) e.kind << std::dec << " ch " << (int) e.channel
              << " " << e.index << " " << e.value << "}";
}
