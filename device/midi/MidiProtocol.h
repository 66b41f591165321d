#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Numbers of the MIDI link to the instrument: controllers, statuses and host indices. */
namespace MidiProtocol
{
    /** Controller numbers with a fixed meaning on the link. */
    enum Controller : int
    {
        bankSelectMsb   = 0,
        modWheel        = 1,
        dataEntryMsb    = 6,
        volume          = 7,
        slider1         = 14,
        slider2         = 15,
        sliderPressure  = 17,
        bankSelect      = 32,   // the instrument selects its bank with the LSB controller
        dataEntryLsb    = 38,
        nrpnLsb         = 98,
        nrpnMsb         = 99
    };

    /** Status bytes (kind; the channel nibble is added to the channel kinds). */
    enum Status : juce::uint8
    {
        noteOff         = 0x80,
        noteOn          = 0x90,
        polyPressure    = 0xA0,
        controlChange   = 0xB0,
        programChange   = 0xC0,
        channelPressure = 0xD0,
        pitchWheel      = 0xE0,
        sysexStart      = 0xF0,
        sysexEnd        = 0xF7,
        timingClock     = 0xF8
    };

    /** True for the controllers that carry NRPN traffic or a bank select. */
    constexpr bool isNrpnOrBankController (int controller) noexcept
    {
        return controller == dataEntryMsb || controller == bankSelect || controller == dataEntryLsb
            || controller == nrpnLsb || controller == nrpnMsb;
    }

    /** True for the controllers that move what the instrument's data entry changes: data
        entry, increment and decrement, and the NRPN and RPN selections (6, 38, 96..101). */
    constexpr bool movesDataEntryTarget (int controller) noexcept
    {
        return controller == dataEntryMsb || controller == dataEntryLsb || (controller >= 96 && controller <= 101);
    }

    /** Host parameter indices of the controller side (624..881). */
    namespace HostIndex
    {
        constexpr int numProgramParameters = 624;
        constexpr int firstController = 624;
        constexpr int firstKeyPressure = 752;
        constexpr int pitchBend = 880;
        constexpr int channelPressure = 881;
        constexpr int count = 882;
    }

    /** Program slots: bank x 99 + program. */
    constexpr int numBanks = 8;
    constexpr int numSlots = 99;
    constexpr int maxSlot = numBanks * numSlots - 1;
}
