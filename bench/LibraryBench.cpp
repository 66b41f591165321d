// The librarian on a large collection: a library file of 10,000 programs loaded
// from disk and listed (name, category, A/B mode and arpeggiator mark of every
// row), the way the library page fills its list. Target: under 100 ms.

#include <benchmark/benchmark.h>
#include "bench/BenchGoal.h"
#include "device/storage/DataFolder.h"
#include "library/ProgramFileIO.h"
#include "library/ProgramLibrary.h"

namespace
{
    constexpr int largeLibrarySize = 10000;

    // Fills 10,000 records with random bytes below 128, names each "Program k" through withName
    // with k % 26 as its last argument (record 27 gets 1), and writes them as one library file.
    juce::File writeLargeLibrary()
    {
        std::vector<ProgramRecord> records ((size_t) largeLibrarySize);
        // A fixed seed writes the same bytes on every run, so figures compare between runs.
        juce::Random random (12);

        for (size_t k = 0; k < records.size(); ++k)
        {
            for (auto& b : records[k])
                b = (juce::uint8) random.nextInt (128);

            records[k] = ProgramLibrary::withName (records[k], "Program " + juce::String ((int) k), (int) (k % 26));
        }

        const auto file = DataFolder::applicationData().getChildFile ("large.p12l");
        ProgramFileIO::writeFile (file, ProgramFiles::libraryFileBytes (records));
        return file;
    }
}

static void loadAndListLargeLibrary (benchmark::State& state)
{
    const auto file = writeLargeLibrary();

    // Each iteration builds a fresh library, so loading and listing are both timed; the file was
    // written once, before timing.
    for (auto _ : state)
    {
        ProgramLibrary library { DataFolder::applicationData() };
        library.loadFile (file);
        const auto rows = library.visibleSummaries();
        benchmark::DoNotOptimize (rows.data());

        // Fewer rows than records written means part of the file did not load, so the figure is
        // flagged.
        if (rows.size() != (size_t) largeLibrarySize)
            state.SkipWithError ("the library did not load whole");
    }

    BenchGoal::set (state, "time <= 100 ms");
    file.deleteFile();
}
BENCHMARK (loadAndListLargeLibrary)->Unit (benchmark::kMillisecond);

static void filterLargeLibrary (benchmark::State& state)
{
    const auto file = writeLargeLibrary();
    ProgramLibrary library { DataFolder::applicationData() };
    library.loadFile (file);

    // Only the two filter changes and the listing are timed; the file was loaded once above.
    for (auto _ : state)
    {
        library.setFilter (1, 7);
        benchmark::DoNotOptimize (library.visibleSummaries());
        library.setFilter (0, 7);
    }

    file.deleteFile();
}
BENCHMARK (filterLargeLibrary)->Unit (benchmark::kMillisecond);
