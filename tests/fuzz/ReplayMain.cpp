// Runs the fuzz targets over their seed inputs without libFuzzer, so that the
// test command can replay them in a sanitizer build of any compiler:
//
//     TonvexFuzzReplay CORPUS_FOLDER
//
// CORPUS_FOLDER holds one folder per target (tests/fuzz/corpus); each file in
// it is handed to that target once. A target that finds a fault aborts.

#include <juce_core/juce_core.h>
#include <cstdio>
#include <map>
#include <string>

#define TONVEX_FUZZ_TARGET(name) extern "C" int name##_TestOneInput (const uint8_t*, size_t);
#include "FuzzTargets.h"
#undef TONVEX_FUZZ_TARGET

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: TonvexFuzzReplay CORPUS_FOLDER\n");
        return 2;
    }

    const std::map<std::string, int (*) (const uint8_t*, size_t)> targets {
       #define TONVEX_FUZZ_TARGET(name) { #name, name##_TestOneInput },
       #include "FuzzTargets.h"
       #undef TONVEX_FUZZ_TARGET
    };

    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    int inputs = 0;

    for (const auto& [name, run] : targets)
    {
        const auto seeds = corpus.getChildFile (name).findChildFiles (juce::File::findFiles, false);

        if (seeds.isEmpty())
        {
            std::fprintf (stderr, "%s has no seeds in %s\n", name.c_str(), corpus.getFullPathName().toRawUTF8());
            return 1;
        }

        for (const auto& seed : seeds)
        {
            juce::MemoryBlock bytes;
            seed.loadFileAsData (bytes);

            // In a buffer of exactly the input's size, as libFuzzer hands it over.
            std::unique_ptr<uint8_t[]> exact (new uint8_t[juce::jmax ((size_t) 1, bytes.getSize())]);
            std::memcpy (exact.get(), bytes.getData(), bytes.getSize());
            run (exact.get(), bytes.getSize());
            ++inputs;
        }

        std::printf ("%s: %d seeds\n", name.c_str(), seeds.size());
    }

    std::printf ("%d passed, 0 failed\n", inputs);
    return 0;
}
