/*
 * Builds request messages by wrapping a command body in F0, the maker byte, the module model byte
 * and F7. It also classifies received SysEx by its model and command bytes. Dumps are checked for
 * exact length, and a parsed dump points into the caller's bytes, so it is valid only while they
 * are.
 */
#include "SysExMessages.h"
#include "model/ProgramPacking.h"

namespace SysExMessages
{
    namespace
    {
        juce::MemoryBlock request (std::initializer_list<juce::uint8> body)
        {
            juce::MemoryBlock message;
            const juce::uint8 head[] = { 0xF0, maker, moduleModel };
            message.append (head, sizeof (head));

            for (auto b : body)
                message.append (&b, 1);

            const juce::uint8 end = 0xF7;
            message.append (&end, 1);
            return message;
        }
    }

    juce::MemoryBlock programRequest (int bank, int program)
    {
        // Masking keeps each value a 7-bit data byte; bank 130, for example, is sent as 2.
        return request ({ programDumpRequest, (juce::uint8) (bank & 0x7F), (juce::uint8) (program & 0x7F) });
    }

    juce::MemoryBlock editBufferRequestMessage()  { return request ({ editBufferRequest }); }
    juce::MemoryBlock globalRequestMessage()      { return request ({ globalRequest }); }

    //==============================================================================
    Parsed parse (const juce::uint8* bytes, int size, int numBanks, int numSlots) noexcept
    {
        using namespace ProgramFormat;
        Parsed result;

        if (bytes == nullptr)
            return result;

        // The identity reply is checked before the model check, because a universal message
        // carries 7E at byte 1 and its command at byte 3 whatever device sent it.
        if (size > 3 && bytes[1] == universalNonRealtime && bytes[3] == identityReplyCommand)
        {
            result.kind = Parsed::Kind::identityReply;
            return result;
        }

        // Either model byte is accepted at byte 2, so dumps from the keyboard and the module parse
        // alike.
        if (size < 4 || (bytes[2] != keyboardModel && bytes[2] != moduleModel))
            return result;

        switch (bytes[3])
        {
            // A dump of any other length lost or repeated a piece on its way: its
            // data would be read shifted, so it is refused whole.
            case editBufferDump:
                if (size == editBufferMessageSize)
                    result = { Parsed::Kind::editBufferDump, 0, 0, bytes + editBufferDataOffset, packedSize };
                break;

            case programDump:
                // The bank and slot bytes are unsigned, so only the upper bounds need checking.
                if (size == programDumpSize && bytes[4] < numBanks && bytes[5] < numSlots)
                    result = { Parsed::Kind::programDump, bytes[4], bytes[5], bytes + programDumpDataOffset, packedSize };
                break;

            case globalDump:
                // The data bytes run up to the byte before the closing F7.
                result = { Parsed::Kind::globalDump, 0, 0, bytes + globalDataOffset, juce::jmax (0, size - globalDataOffset - 1) };
                break;

            default:
                break;
        }

        return result;
    }
}
