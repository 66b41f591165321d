#pragma once

#include "model/ProgramFiles.h"

//==============================================================================
/**
    The user's program files on disk: read whole with a reason when refused,
    handed to the readers of ProgramFiles, and replaced safely when written.
*/
namespace ProgramFileIO
{
    /** The whole content of a file, or why there is none. */
    struct FileBytes
    {
        juce::MemoryBlock data;
        juce::String error;

        bool ok() const noexcept          { return error.isEmpty(); }
    };

    /** Reads a whole file; refuses a missing file, a folder, an empty file and one above
        ProgramFiles::maxFileSize, with the reason. */
    FileBytes readFile (const juce::File& file);

    /** readFile followed by the parser of the kind (program, bank, sysex or library). */
    ProgramFiles::Read readPrograms (const juce::File& file, ProgramFiles::Kind kind);

    //==============================================================================
    /** Replaces the file through a temporary file, so a failed write leaves the old one. */
    juce::Result writeFile (const juce::File& file, const juce::MemoryBlock& bytes);
}
