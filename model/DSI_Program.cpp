/*
 * Holds one program record as a byte block next to a cached name string, and moves it between the
 * raw record, the two dump formats and the edit-buffer message. loadMessage picks where the packed
 * data starts from the message length, unpacks it into a record and then rebuilds the cached name.
 * setName writes the name into both the cache and the record bytes. The cache is refreshed only by
 * setName, nameText and a successful loadMessage, so changing the bytes through setData alone
 * leaves it stale.
 */
#include "DSI_Program.h"

namespace
{
    constexpr juce::uint8 editBufferHeader[] = { 0xf0, 0x01, 0x2b, 0x03 };

    // Name characters the instrument can store; anything else becomes a space.
    constexpr juce::juce_wchar firstStorableCode = 20;
    constexpr juce::juce_wchar lastStorableCode = 159;
}

//==============================================================================
DSI_Program::DSI_Program()
    : data (initProgram().data(), initProgram().size())
{
}

void DSI_Program::setData (const void* bytes, size_t size)
{
    // A null pointer is treated as zero bytes, so nothing is read from it.
    if (bytes == nullptr)
        size = 0;

    // Longer input is cut to one record: 1100 bytes keep the first 1024, while 500 bytes keep all
    // 500, which is why the readers check the size before each byte they read.
    data.replaceAll (bytes, juce::jmin (size, (size_t) ProgramFormat::recordSize));
}

bool DSI_Program::loadMessage (const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return false;

    const auto* message = static_cast<const juce::uint8*> (bytes);

    switch (size)
    {
        case ProgramFormat::recordSize:
            setData (bytes, size);
            break;

        case ProgramFormat::editBufferMessageSize:
        case ProgramFormat::programDumpSize:
        {
            // Both message lengths carry the same packed record and differ only in where it
            // starts, so the length alone picks the offset.
            const auto offset = size == ProgramFormat::editBufferMessageSize ? ProgramFormat::editBufferDataOffset
                                                                              : ProgramFormat::programDumpDataOffset;
            const auto record = unpackProgram (message + offset);
            setData (record.data(), record.size());
            break;
        }

        default:
            return false;
    }

    // Rebuilding here keeps getNameText in step with the newly loaded bytes; the returned text is
    // not needed.
    nameText();
    return true;
}

void DSI_Program::setName (const juce::String& text)
{
    // The name always becomes exactly 16 characters: "Bass" gains 12 trailing spaces, and longer
    // text is cut.
    auto fixed = text.substring (0, ProgramFormat::nameLength);

    while (fixed.length() < ProgramFormat::nameLength)
        fixed << ' ';

    name = fixed;

    auto* bytes = static_cast<juce::uint8*> (data.getData());

    for (int a = 0; a < ProgramFormat::nameLength; ++a)
    {
        const auto at = (size_t) (ProgramFormat::nameOffset + a);

        // A record shorter than the name field gets only the name bytes it has room for.
        if (at >= data.getSize())
            break;

        const auto c = fixed[a];
        // The cached name keeps the character as typed, while the record gets a space for codes
        // outside 20..159, so the two differ until nameText rebuilds the cache.
        bytes[at] = (c >= firstStorableCode && c <= lastStorableCode) ? (juce::uint8) c : (juce::uint8) ' ';
    }
}

juce::String DSI_Program::nameText()
{
    juce::String text;

    // Control codes and missing bytes show as "A", the way the instrument
    // shows an unreadable name character.
    for (int i = 0; i < ProgramFormat::nameLength; ++i)
    {
        const auto at = (size_t) (ProgramFormat::nameOffset + i);
        // The mask maps the char read from the block to 0..255, so bytes from 128 up keep their
        // code instead of turning negative.
        const auto byte = at < data.getSize() ? (int) data[(int) at] & 0xff : 0;
        text << juce::String::charToString (byte < 32 ? (juce::juce_wchar) 'A' : (juce::juce_wchar) byte);
    }

    name = text;
    return name;
}

juce::String DSI_Program::getNameText() const
{
    return name;
}

juce::MemoryBlock DSI_Program::packEditBuffer() const
{
    const auto packed = packProgram (recordFromBytes (data.getData(), data.getSize()));

    juce::MemoryBlock message (ProgramFormat::editBufferMessageSize);
    message.copyFrom (editBufferHeader, 0, sizeof (editBufferHeader));
    message.copyFrom (packed.data(), ProgramFormat::editBufferDataOffset, packed.size());
    // The closing F7 goes in the last byte, after the header and the packed record.
    message[ProgramFormat::editBufferMessageSize - 1] = (char) 0xf7;
    return message;
}

int DSI_Program::category() const
{
    if (data.getSize() <= (size_t) ProgramFormat::categoryOffset)
        return 0;

    // Reading through uint8 keeps categories from 128 up positive.
    return (int) (juce::uint8) data[ProgramFormat::categoryOffset];
}

const juce::MemoryBlock& DSI_Program::getData() const
{
    return data;
}
