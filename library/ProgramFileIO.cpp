/*
 * Wraps disk access for program files. readFile reads a whole file, or refuses it with the first
 * check that fails; readPrograms hands the bytes to the ProgramFiles parser for the kind;
 * writeFile writes through DataFolder::writeAtomically. Every error message names the file.
 */
#include "ProgramFileIO.h"
#include "device/storage/DataFolder.h"

//==============================================================================

ProgramFileIO::FileBytes ProgramFileIO::readFile (const juce::File& file)
{
    FileBytes result;
    const auto name = "\"" + file.getFileName() + "\"";

    // The checks run in order and the first failure sets the message. The size shown uses whole
    // megabytes, so a 3,500,000-byte file reports 3 MB (3,500,000 / 1,048,576 rounded down).
    if (file == juce::File())
        result.error = "No file was chosen.";
    else if (file.isDirectory())
        result.error = name + " is a folder, not a file.";
    else if (! file.existsAsFile())
        result.error = name + " does not exist.";
    else if (file.getSize() == 0)
        result.error = name + " is empty.";
    else if (file.getSize() > ProgramFiles::maxFileSize)
        result.error = name + " is " + juce::String (file.getSize() / (1024 * 1024)) + " MB; files above "
                     + juce::String (ProgramFiles::maxFileSize / (1024 * 1024)) + " MB are refused.";
    else if (! file.loadFileAsData (result.data))
        result.error = name + " could not be read.";

    // The data is dropped on any failure, so a caller sees bytes only together with ok().
    if (! result.ok())
        result.data.reset();

    return result;
}

ProgramFiles::Read ProgramFileIO::readPrograms (const juce::File& file, ProgramFiles::Kind kind)
{
    using Kind = ProgramFiles::Kind;
    const auto content = readFile (file);
    ProgramFiles::Read refused;

    if (! content.ok())
    {
        refused.error = content.error;
        return refused;
    }

    const auto* data = content.data.getData();
    const auto size = content.data.getSize();

    switch (kind)
    {
        case Kind::program:  return ProgramFiles::parseProgramFile (data, size);
        case Kind::bank:     return ProgramFiles::parseBankFile (data, size);
        case Kind::sysex:    return ProgramFiles::parseSysExFile (data, size);
        case Kind::library:  return ProgramFiles::parseLibraryFile (data, size);
        // Preset kinds and unknown files fall through to the refusal; PresetBank reads presets
        // with readFile and its own checks instead.
        case Kind::preset:
        case Kind::presetBank:
        case Kind::unknown:
        default:             break;
    }

    refused.error = "\"" + file.getFileName() + "\" is not a program, bank or library file.";
    return refused;
}

juce::Result ProgramFileIO::writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // An unset file and a folder are refused before the disk is touched; a write failure names the
    // full path.
    if (file == juce::File())
        return juce::Result::fail ("No file was chosen.");

    if (file.isDirectory())
        return juce::Result::fail ("\"" + file.getFileName() + "\" is a folder, not a file.");

    if (! DataFolder::writeAtomically (file, bytes.getData(), bytes.getSize()))
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" could not be written.");

    return juce::Result::ok();
}
