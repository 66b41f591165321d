#pragma once

// Programs for the librarian's tests: records of varied bytes with readable,
// distinct names, as the instrument would hand them over.

#include "library/ProgramLibrary.h"
#include <vector>

namespace LibrarySamples
{
    /** A record full of varied bytes named "Sample <seed>" in category seed mod 26. SysEx
        loses the last two bytes of a record (the instrument never reads them back), so
        they are 0 here. */
    inline ProgramRecord sampleRecord (int seed)
    {
        juce::Random random (seed);
        ProgramRecord record {};

        for (auto& b : record)
            b = (juce::uint8) random.nextInt (256);

        record[1022] = record[1023] = 0;
        return ProgramLibrary::withName (record, "Sample " + juce::String (seed), seed % 26);
    }

    /** n sample records with consecutive seeds. */
    inline std::vector<ProgramRecord> sampleRecords (int n, int firstSeed = 1)
    {
        std::vector<ProgramRecord> records;

        for (int k = 0; k < n; ++k)
            records.push_back (sampleRecord (firstSeed + k));

        return records;
    }

    /** Writes bytes to a file, replacing it. */
    inline juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
}
