#pragma once

// What the fuzz targets share: a check that stops the run with a message, a
// scratch folder of the run's own, and exact-size copies of the input.

#include <juce_core/juce_core.h>
#ifdef TONVEX_FUZZED_DATA_PROVIDER
 #include TONVEX_FUZZED_DATA_PROVIDER
#else
 #include <fuzzer/FuzzedDataProvider.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/ProgramPacking.h"

namespace FuzzSupport
{
    /** Stops the run (libFuzzer keeps the input that did it) when a property fails. */
    [[noreturn]] inline void fail (const char* what, const char* file, int line)
    {
        std::fprintf (stderr, "\n*** property failed: %s (%s:%d)\n", what, file, line);
        std::abort();
    }

    /** An application-data folder of this process's own, removed at exit. Every target
        that touches files keeps them there, never in the user's folders. It lies in
        memory where the system offers a memory file system: the file targets write
        several files per input, and a disk would make them a hundred times slower. */
    inline const juce::File& scratchFolder()
    {
        struct Folder
        {
            static juce::File parent()
            {
                const juce::File memory ("/dev/shm");
                return memory.isDirectory() && memory.hasWriteAccess()
                         ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
            }

            juce::File folder = parent().getNonexistentChildFile ("tonvex-fuzz", {}, false);
            Folder()  { folder.createDirectory(); }
            ~Folder() { folder.deleteRecursively(); }
        };

        static const Folder scratch;
        return scratch.folder;
    }

    /** A file in the scratch folder holding exactly these bytes. */
    inline juce::File scratchFile (const juce::String& name, const void* data, size_t size)
    {
        auto file = scratchFolder().getChildFile (name);
        file.replaceWithData (data, size);
        return file;
    }

    /** A record the instrument can carry: bytes 1022 and 1023 travel in no dump. */
    inline ProgramRecord carried (ProgramRecord record)
    {
        record[1022] = record[1023] = 0;
        return record;
    }

    /** A record made from the provider's bytes (zeros where it runs out). */
    inline ProgramRecord recordFrom (FuzzedDataProvider& provider)
    {
        const auto bytes = provider.ConsumeBytes<juce::uint8> (ProgramFormat::recordSize);
        return recordFromBytes (bytes.data(), bytes.size());
    }
}

#define FUZZ_CHECK(condition) \
    do { if (! (condition)) FuzzSupport::fail (#condition, __FILE__, __LINE__); } while (false)
