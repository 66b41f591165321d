#include <benchmark/benchmark.h>

#include "device/midi/VirtualMidiService.h"
#include "device/storage/DataFolder.h"
#include "editor/librarian/LibClass.h"
#include "host/TonvexAudioProcessor.h"
#include "library/ProgramFileIO.h"

// The library page with 10,000 programs: one character typed into the name
// filter, from the key press to the list painted again. Goal: under 16 ms
// (one frame at 60 Hz).

namespace
{
    constexpr int librarySize = 10000;

    /** A data folder whose library holds 10,000 programs with names of sounds. */
    juce::File largeLibraryFolder()
    {
        const char* words[] = { "Warm", "Pad", "Bass", "Lead", "Glass", "Keys", "Deep", "Soft", "Bright", "Sweep" };
        std::vector<ProgramRecord> records ((size_t) librarySize);
        juce::Random random (3);

        for (size_t k = 0; k < records.size(); ++k)
        {
            for (auto& b : records[k])
                b = (juce::uint8) random.nextInt (128);

            const auto name = juce::String (words[k % 10]) + " " + words[(k / 10) % 10] + " " + juce::String ((int) k);
            records[k] = ProgramLibrary::withName (records[k], name, (int) (k % 26));
        }

        const auto folder = DataFolder::applicationData().getChildFile ("filter-bench");
        ProgramFileIO::writeFile (DataFolder::file (ProgramLibrary::fileName, folder), ProgramFiles::libraryFileBytes (records));
        return folder;
    }

    void paintList (juce::Component& list, juce::Image& image)
    {
        juce::Graphics g (image);
        list.paintEntireComponent (g, true);
    }
}

static void typeOneCharacterIntoTheFilter (benchmark::State& state)
{
    const auto folder = largeLibraryFolder();
    VirtualMidiService noDevices;
    TonvexAudioProcessor processor { noDevices, folder };
    FileMan files { folder };
    LibClass page { processor, files };
    auto& filter = page.getNameFilter();
    juce::Image image (juce::Image::ARGB, page.getList().getWidth(), page.getList().getHeight(), true);

    // "p" typed already; each round types "a" (the list narrows to "pa") and the timer
    // stops before the backspace that restores the list for the next round.
    filter.setText ("p", false);
    filter.onTextChange();

    for (auto _ : state)
    {
        filter.keyPressed (juce::KeyPress ('a', 0, 'a'));
        filter.onTextChange();   // the change message the text editor posts
        paintList (page.getList(), image);

        state.PauseTiming();
        // "Pad" as the first or the second word: 1000 + 1000 - 100 names.
        if (page.getLibrary().visibleRows().size() != 1900)
            state.SkipWithError ("the filter did not narrow the list");
        filter.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
        filter.onTextChange();
        state.ResumeTiming();
    }

    folder.deleteRecursively();
}
BENCHMARK (typeOneCharacterIntoTheFilter)->Unit (benchmark::kMillisecond);
