#pragma once

#include "model/Bank_Program.h"

//==============================================================================
/**
    The bank store "Ph12_data.dat" (the eight banks between two markers) and
    the last-program file that is read at start.
*/
namespace BankStore
{
    constexpr const char* fileName = "Ph12_data.dat";
    constexpr const char* header = "Proph12 Data>";
    constexpr const char* trailer = "<Proph12 Data";
    constexpr int markerLength = 13;
    constexpr int numBanks = 8;
    constexpr int fileSize = markerLength + numBanks * ProgramFormat::bankBytes + markerLength;

    /** Fills the banks from the store of the data folder inside that application-data
        folder; banks the file does not wholly cover (all of them when it holds 1000 bytes
        or fewer) get the factory programs: bank b and bank 4 + b both from factory bank
        b + 1. Returns the slot data of all eight banks as loaded, which save() compares
        with to find this instance's own edits. */
    juce::MemoryBlock load (juce::OwnedArray<Bank_Program>& banks, const juce::File& applicationDataFolder);

    /** Writes this instance's edits into the store: the slots whose records differ from
        `loaded` replace theirs in the store as it is on disk now (which other instances
        may have written since), and the rest of the file stays as it is. The file is
        replaced atomically, one writer at a time. Afterwards `loaded` holds what was
        written for this instance's banks. False when the file could not be written. */
    bool save (const juce::OwnedArray<Bank_Program>& banks, juce::MemoryBlock& loaded,
               const juce::File& applicationDataFolder);

    /** The last-program file: "Library/Prophet 12/preset.prop12patch" in the application-data folder. */
    juce::File lastProgramFile (const juce::File& applicationDataFolder);

    /** Reads the program of a last-program file (a program chunk); false (and nothing
        changed) unless the file starts with the chunk's tag and holds the whole record. */
    bool readLastProgram (ProgramRecord& program, const juce::File& applicationDataFolder);
}
