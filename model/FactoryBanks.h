#pragma once

#include "ProgramPacking.h"

//==============================================================================
/**
    The four factory banks, embedded in the plug-in as one resource:

        "Proph12 Data>"  four banks of 99 records  "<Proph12 Data"
        "Proph12pList>"  320 zero bytes            "<Proph12pList"

    The same layout is written by the factory-program generator in tools/.
*/
namespace FactoryBanks
{
    constexpr int numBanks = 4;
    constexpr int markerLength = 13;
    constexpr int dataHeaderOffset = 0;
    constexpr int firstBankOffset = dataHeaderOffset + markerLength;
    constexpr int programBytes = numBanks * ProgramFormat::bankBytes;
    constexpr int dataTrailerOffset = firstBankOffset + programBytes;
    constexpr int listHeaderOffset = dataTrailerOffset + markerLength;
    constexpr int listOffset = listHeaderOffset + markerLength;
    constexpr int listLength = 320;
    constexpr int listTrailerOffset = listOffset + listLength;
    constexpr int resourceSize = listTrailerOffset + markerLength;

    constexpr const char* dataHeader = "Proph12 Data>";
    constexpr const char* dataTrailer = "<Proph12 Data";
    constexpr const char* listHeader = "Proph12pList>";
    constexpr const char* listTrailer = "<Proph12pList";

    static_assert (dataTrailerOffset == 405517 && listHeaderOffset == 405530
                   && listTrailerOffset == 405863 && resourceSize == 405876, "resource layout");

    /** True when the bytes have the resource's size and its four markers. */
    bool isValidResource (const void* bytes, size_t size);

    /** True when the embedded resource is complete. */
    bool factoryResourceValid();

    /** The 101376 bytes of factory bank n + 1 (n = 0..3), or nullptr when n is out
        of range or the embedded resource is invalid. */
    const juce::uint8* factoryBank (int n);

    /** Wraps four banks of program records (405504 bytes, bank after bank) in the
        resource layout. */
    juce::MemoryBlock makeResource (const juce::uint8* programData);
}
