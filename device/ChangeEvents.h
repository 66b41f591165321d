#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The 32-bit codes the device controller posts to the editor.

    A parameter change carries the index in bits 8..18 and the value in bits
    0..7. "Program No." (index 1024) takes slots up to 791, which do not fit in
    eight bits: the bits of the value above the eighth go to bits 19..23, which
    no other code uses, so every value below 256 keeps its plain code.
*/
namespace ChangeEvents
{
    constexpr juce::uint32 parameter       = 0x10000000;
    constexpr juce::uint32 refresh         = 0x11000000;
    constexpr juce::uint32 online          = 0x12000000;
    constexpr juce::uint32 offline         = 0x13000000;
    constexpr juce::uint32 transferEnd     = 0x16000000;
    constexpr juce::uint32 transferStep    = 0x17000000;
    constexpr juce::uint32 bankChanged     = 0x19000000;
    constexpr juce::uint32 sliders         = 0x1A000000;
    constexpr juce::uint32 latch1          = 0x1B000000;
    constexpr juce::uint32 latch2          = 0x1B100000;
    constexpr juce::uint32 pageSelect      = 0x21000000;

    /** The class of a plain code (its top byte). */
    constexpr juce::uint32 classOf (juce::uint32 code) noexcept { return code & 0xFF000000u; }

    /** A parameter change (index 0..1029, value up to 8191). */
    constexpr juce::uint32 parameterChange (int index, int value) noexcept
    {
        return parameter + ((juce::uint32) index << 8) + ((juce::uint32) value & 0xFFu)
             + ((((juce::uint32) value >> 8) & 0x1Fu) << 19);
    }

    constexpr int parameterIndex (juce::uint32 code) noexcept { return (int) ((code >> 8) & 0x7FFu); }
    constexpr int parameterValue (juce::uint32 code) noexcept { return (int) ((code & 0xFFu) | (((code >> 19) & 0x1Fu) << 8)); }

    /** Progress of a bank reception. */
    constexpr juce::uint32 transferProgress (int bank, int program) noexcept
    {
        return transferStep + (juce::uint32) bank * 256 + (juce::uint32) program;
    }

    /** MIDI event codes: status (kind + channel 1..16) in bits 20..27. */
    constexpr juce::uint32 noteOff (int channel, int note) noexcept { return ((0x80u + (juce::uint32) channel) << 20) + (juce::uint32) note; }
    constexpr juce::uint32 noteOn (int channel, int note, int velocity) noexcept { return ((0x90u + (juce::uint32) channel) << 20) + ((juce::uint32) note << 7) + (juce::uint32) velocity; }
    constexpr juce::uint32 controller (int channel, int number, int value) noexcept { return ((0xB0u + (juce::uint32) channel) << 20) + ((juce::uint32) number << 7) + (juce::uint32) value; }
    constexpr juce::uint32 pitchBend (int channel, int bend) noexcept { return ((0xE0u + (juce::uint32) channel) << 20) + (juce::uint32) bend; }
}
