#include "PortFile.h"
#include "device/storage/DataFolder.h"

namespace
{
    constexpr juce::uint8 markers[] = { 0x0F, 0x10, 0x11, 0x12 };

    /** True for well-formed UTF-8 only. JUCE also takes overlong forms, surrogates and code
        points past U+10FFFF, but a string made of them counts fewer bytes than it holds, and
        the name would be written back cut short. */
    bool isWellFormedUtf8 (const juce::uint8* bytes, int size)
    {
        for (int i = 0; i < size;)
        {
            const auto lead = bytes[i];
            int extra = 0;
            juce::uint8 low = 0x80, high = 0xBF;   // the range of the byte after the lead

            if (lead < 0x80)                       { ++i; continue; }
            else if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; }
            else if (lead == 0xE0)                 { extra = 2; low = 0xA0; }
            else if (lead == 0xED)                 { extra = 2; high = 0x9F; }
            else if (lead >= 0xE1 && lead <= 0xEF) { extra = 2; }
            else if (lead == 0xF0)                 { extra = 3; low = 0x90; }
            else if (lead >= 0xF1 && lead <= 0xF3) { extra = 3; }
            else if (lead == 0xF4)                 { extra = 3; high = 0x8F; }
            else                                   { return false; }

            if (size - i - 1 < extra || bytes[i + 1] < low || bytes[i + 1] > high)
                return false;

            for (int k = 2; k <= extra; ++k)
                if ((bytes[i + k] & 0xC0) != 0x80)
                    return false;

            i += extra + 1;
        }

        return true;
    }

    juce::String textBetween (const juce::uint8* bytes, int start, int end)
    {
        // A name ends at a NUL byte: no device name holds one, and a string would hide
        // what follows it.
        end = (int) (std::find (bytes + start, bytes + juce::jmax (start, end), 0) - bytes);

        if (end <= start)
            return {};

        const auto* text = reinterpret_cast<const char*> (bytes + start);

        if (isWellFormedUtf8 (bytes + start, end - start))
            return juce::String::fromUTF8 (text, end - start);

        // Not UTF-8 (a file of the format's first writers, one byte per character, or a
        // damaged one): a string made of it would be read past its end or written back
        // short, so each byte is taken as the character of that code.
        juce::MemoryOutputStream latin;

        for (int i = start; i < end; ++i)
            latin.appendUTF8Char ((juce::juce_wchar) bytes[i]);

        return latin.toUTF8();
    }
}

juce::MemoryBlock PortFile::toBytes()
{
    settings.set (3, juce::String (option));

    juce::MemoryOutputStream out;

    for (int i = 0; i < 4; ++i)
    {
        out << settings[i];      // written as UTF-8, without terminator
        out.writeByte ((char) markers[i]);
    }

    return out.getMemoryBlock();
}

void PortFile::parse (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const int size = (int) block.getSize();
    int position[4] = { 0, 0, 0, 0 };

    for (int i = 0; i < size; ++i)
        for (int m = 0; m < 4; ++m)
            if (bytes[i] == markers[m])
                position[m] = i;

    if (position[0] > 0)
        settings.set (0, textBetween (bytes, 0, position[0]));

    if (position[2] > 0)
    {
        settings.set (1, textBetween (bytes, position[0] + 1, position[1]));
        settings.set (2, textBetween (bytes, position[1] + 1, position[2]));
    }

    settings.set (3, "0");

    if (position[3] > 0)
    {
        const auto field = textBetween (bytes, position[2] + 1, position[3]).trimStart();
        const int value = field.getIntValue();
        settings.set (3, juce::String (value));

        if (value != 0)
            option = value;
    }
}

void PortFile::sync (const juce::File& file, bool write)
{
    auto writeFile = [this, &file]
    {
        const auto bytes = toBytes();
        DataFolder::writeAtomically (file, bytes.getData(), bytes.getSize());
    };

    if (file == juce::File() || ! file.existsAsFile())
        writeFile();

    if (! file.existsAsFile())
        return;

    if (write)
    {
        writeFile();
        return;
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);

    if (bytes.getSize() <= 2)
        writeFile();
    else
        parse (bytes);
}
