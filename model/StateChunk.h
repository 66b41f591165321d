#pragma once

#include "model/ProgramPacking.h"
#include <optional>

//==============================================================================
/**
    The two chunks in which a host keeps the plug-in's state; the same bytes
    are the FX preset files (.fxb the full chunk, .fxp the program chunk).

    Full chunk, 102430 bytes:
        0       "Prophet12TonvexBank" "Version100" (29 bytes, no terminator)
        29      the 99 preset-bank entries, 1024 bytes each (zeros where the bank holds less)
        101405  the current program
        102429  presetIndex, one byte

    Program chunk, 1057 bytes:
        0       "Prophet12TonvexSettings" "Version100" (33 bytes)
        33      the program

    The host's project state is the full chunk followed by the bypass switch:
        102430  "TonvexBypass" (12 bytes), then 1 when bypassed, else 0
    Earlier builds wrote the full chunk alone; every reader of the full chunk
    ignores what follows it, so either build opens the other's projects.

    Readers take the fixed offsets and never examine the version, so chunks of
    older versions stay readable; they refuse a chunk that does not start with
    its tag (every build wrote it: anything else is not this plug-in's state)
    or does not reach the data they need. Pure functions: nothing here touches a
    bank, a file or a port.
*/
namespace StateChunk
{
    constexpr const char* bankTag = "Prophet12TonvexBank";
    constexpr const char* programTag = "Prophet12TonvexSettings";
    constexpr const char* version = "Version100";
    constexpr int bankTagLength = 19;
    constexpr int programTagLength = 23;
    constexpr int versionLength = 10;

    constexpr int bankHeaderSize = bankTagLength + versionLength;
    constexpr int entriesOffset = bankHeaderSize;
    constexpr int programOffset = entriesOffset + ProgramFormat::bankBytes;
    constexpr int presetIndexOffset = programOffset + ProgramFormat::recordSize;
    constexpr int fullSize = presetIndexOffset + 1;

    constexpr int programHeaderSize = programTagLength + versionLength;
    constexpr int programChunkSize = programHeaderSize + ProgramFormat::recordSize;

    static_assert (programOffset == 101405 && fullSize == 102430, "the full chunk's layout");
    static_assert (programChunkSize == 1057, "the program chunk's layout");

    //==============================================================================
    /** What a full chunk holds. A chunk cut short after the entries still gives them; the
        parts it does not wholly hold are left empty. */
    struct FullState
    {
        /** The 99 entries, 101376 bytes. */
        juce::MemoryBlock entries;
        std::optional<ProgramRecord> program;
        std::optional<int> presetIndex;

        /** Entry e (0..98) as a record. */
        ProgramRecord entry (int e) const;
    };

    /** The full chunk: the entries (zero-filled or cut to 99 records), the program and the
        low byte of presetIndex. */
    juce::MemoryBlock writeFull (const juce::MemoryBlock& entries, const ProgramRecord& program, int presetIndex);

    /** The full chunk of 99 records (missing ones zero). */
    juce::MemoryBlock writeFull (const std::vector<ProgramRecord>& entries, const ProgramRecord& program, int presetIndex);

    /** Reads a full chunk; nothing when it lacks the tag or does not hold all 99 entries. */
    std::optional<FullState> readFull (const void* data, size_t size);

    //==============================================================================
    constexpr const char* bypassTag = "TonvexBypass";
    constexpr int bypassTagLength = 12;
    constexpr int projectSize = fullSize + bypassTagLength + 1;

    /** The host's project state: a full chunk followed by the bypass switch. */
    juce::MemoryBlock withBypass (const juce::MemoryBlock& fullChunk, bool bypassed);

    /** The bypass switch after a full chunk; nothing when the state has none (an earlier
        build's) or holds anything else there. */
    std::optional<bool> readBypass (const void* data, size_t size);

    //==============================================================================
    /** The program chunk of a record. */
    juce::MemoryBlock writeProgram (const ProgramRecord& program);

    /** Reads a program chunk; nothing when it lacks the tag or does not hold the whole record. */
    std::optional<ProgramRecord> readProgram (const void* data, size_t size);

    /** True when the bytes start with the program chunk's tag (the last-program file's test). */
    bool startsWithProgramTag (const void* data, size_t size);
}
