#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The instrument's SysEx messages as pure functions: building the requests the
    plug-in sends and recognising the dumps it receives.
*/
namespace SysExMessages
{
    constexpr juce::uint8 maker = 0x01;
    constexpr juce::uint8 keyboardModel = 0x2A;
    constexpr juce::uint8 moduleModel = 0x2B;
    constexpr juce::uint8 universalNonRealtime = 0x7E;
    constexpr juce::uint8 identityReplyCommand = 0x06;

    enum Command : juce::uint8
    {
        programDump          = 0x02,
        editBufferDump       = 0x03,
        programDumpRequest   = 0x05,
        editBufferRequest    = 0x06,
        globalRequest        = 0x0E,
        globalDump           = 0x0F
    };

    /** Offset of the first global byte in a global dump. */
    constexpr int globalDataOffset = 4;

    /** F0 01 2B 05 bank program F7. */
    juce::MemoryBlock programRequest (int bank, int program);

    /** F0 01 2B 06 F7. */
    juce::MemoryBlock editBufferRequestMessage();

    /** F0 01 2B 0E F7. */
    juce::MemoryBlock globalRequestMessage();

    //==============================================================================
    /** What a received message is. */
    struct Parsed
    {
        enum class Kind { other, identityReply, programDump, editBufferDump, globalDump } kind = Kind::other;
        int bank = 0, program = 0;          // a program dump's location
        const juce::uint8* data = nullptr;  // the packed program or the global bytes
        int dataSize = 0;
    };

    /** Recognises a complete message. Dumps that are not exactly a dump's length, name a bank or slot
        the instrument does not have or come from another maker's model are `other`. */
    Parsed parse (const juce::uint8* bytes, int size, int numBanks, int numSlots) noexcept;
}
