#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The port file "pro12plports.dat": the chosen input and output device names,
    a reserved name and the SysEx buffer size option, each field closed by its
    own marker byte (0x0F, 0x10, 0x11, 0x12). No header, no length.

    Names are stored as UTF-8, so that device names with accented or other
    non-ASCII characters come back as they were.
*/
struct PortFile
{
    static constexpr const char* fileName = "pro12plports.dat";

    /** The four settings: input name, output name, reserved name, option in decimal. */
    juce::StringArray settings { "NONE", "NONE", "NONE", "0" };

    /** The SysEx buffer size option as last parsed (unchanged when the field holds no number). */
    int option = 0;

    /** The file's bytes for the current settings (setting 3 is rewritten from the option). */
    juce::MemoryBlock toBytes();

    /** Takes the fields found in the bytes; absent markers leave their fields alone. */
    void parse (const juce::MemoryBlock& bytes);

    /** Reads the file, or writes it from the current settings when it is missing or too short. */
    void sync (const juce::File& file, bool write);
};
