#pragma once

#include "model/Bank_Program.h"
#include "model/StateChunk.h"
#include <vector>

//==============================================================================
/**
    The user's program files: how each kind is read from bytes and written to
    bytes. Pure functions on bytes: reading and writing the files themselves is
    ProgramFileIO's, the dialogs are FileMan's, and the preset files (.fxp, .fxb)
    are the host's state chunks (StateChunk).

    - Program file (.p12p, .syx): one edit-buffer message. Read: the first
      F0 .. F7 message, taken when it is 1176 or 1178 bytes long (or a span of
      exactly 1024 bytes, taken as a raw record).
    - Bank file (.p12b, .syx): 1178-byte program dumps one after another.
    - Library file (.p12l): "Tarsk  Libr >", the records, "< Tarsk  Libr".

    Every reader refuses what it cannot use with a reason the editor can show
    and leaves nothing half loaded; what it could mend it takes, and says what
    it mended in the notes.
*/
namespace ProgramFiles
{
    /** Files above this size are refused before a byte is read (ProgramFileIO). */
    constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    constexpr int libraryMarkerLength = 13;
    constexpr const char* libraryHeader = "Tarsk  Libr >";
    constexpr const char* libraryTrailer = "< Tarsk  Libr";

    //==============================================================================
    /** What a reader took from a file. */
    struct Read
    {
        /** Empty when the file was taken; otherwise why it was refused. */
        juce::String error;
        std::vector<ProgramRecord> programs;
        /** Each oddity found and how it was dealt with (empty for a clean file). */
        juce::StringArray notes;

        bool ok() const noexcept          { return error.isEmpty(); }
    };

    /** The program dumps found in a bank file. */
    struct DumpScan
    {
        /** The whole 1178-byte dumps, back to back, in file order. */
        juce::MemoryBlock dumps;
        int count = 0;
        /** Bytes outside the dumps that the scan stepped over. */
        juce::int64 strayBytes = 0;
        /** Where an F0 starts something that is not a whole dump. */
        juce::Array<juce::int64> brokenStarts;
    };

    /** The file kinds, told by extension; ".syx" is either a program or a bank file. */
    enum class Kind { unknown, program, bank, sysex, library, preset, presetBank };

    /** The kind of a file by its extension. */
    Kind kindOf (const juce::File& file);

    //==============================================================================
    /** The program of a program file. */
    Read parseProgramFile (const void* bytes, size_t size);

    /** Finds the whole 1178-byte program dumps: an F0 with an F7 1177 bytes later; any
        other bytes are stepped over. */
    DumpScan scanProgramDumps (const void* bytes, size_t size);

    /** The programs of a bank file: its dumps unpacked in order (the first 99 when it holds more). */
    Read parseBankFile (const void* bytes, size_t size);

    /** The programs of a library file: the whole records after the start marker. */
    Read parseLibraryFile (const void* bytes, size_t size);

    /** A ".syx" file: a bank file when it holds more than one program dump, else a program file. */
    Read parseSysExFile (const void* bytes, size_t size);

    /** Refuses what cannot be a current-program chunk of this plug-in (.fxp); notes oddities. */
    Read checkPresetFile (const void* bytes, size_t size);

    /** Refuses what cannot be a full state chunk of this plug-in (.fxb); notes oddities. */
    Read checkPresetBankFile (const void* bytes, size_t size);

    /** Adds a note naming the programs whose category byte is no library category. */
    void noteOddCategories (Read& read);

    //==============================================================================
    /** A program file: the record's 1176-byte edit-buffer message. */
    juce::MemoryBlock programFileBytes (const ProgramRecord& record);

    /** One 1178-byte program dump: F0 01 2B 02 bank program, the packed record, F7. */
    juce::MemoryBlock programDump (int bank, int program, const ProgramRecord& record);

    /** A bank file: one program dump per record (at most 99), numbered 0.. in the given bank. */
    juce::MemoryBlock bankFileBytes (const std::vector<ProgramRecord>& records, int bank);

    /** A bank file of the 99 slots of a bank (a missing slot goes out as zeros). */
    juce::MemoryBlock bankFileBytes (const Bank_Program& source, int bank);

    /** A library file of the records in order. */
    juce::MemoryBlock libraryFileBytes (const std::vector<ProgramRecord>& records);

    /** The 99 slots of a bank as records. */
    std::vector<ProgramRecord> recordsOf (const Bank_Program& bank);

}
