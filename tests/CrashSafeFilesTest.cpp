// The plug-in's own files survive a crash in the middle of a write: processes
// rewriting the bank store, the library or the settings block through the
// plug-in's writers are killed at random points, one at a time and two writing
// the same file, and what is left on disk is always a whole version.

#include <gtest/gtest.h>
#include <thread>

#include "DeviceRig.h"
#include "device/storage/BankStore.h"
#include "device/storage/SettingsBlock.h"
#include "library/ProgramLibrary.h"
#include "model/ProgramFiles.h"

namespace
{
    const juce::File writerProgram { TONVEX_FILE_WRITER };

    /** True when every byte in the range is the same. */
    bool uniform (const juce::uint8* bytes, size_t size)
    {
        return std::all_of (bytes, bytes + size, [first = bytes[0]] (auto b) { return b == first; });
    }

    //==============================================================================
    /** One kind of file: how to lay down its first version and how to tell a whole one. */
    struct FileKind
    {
        const char* name;
        const char* fileName;
        void (*prepare) (const juce::File& folder);
        juce::String (*check) (const juce::MemoryBlock& content);
    };

    void prepareBanks (const juce::File& folder)
    {
        juce::OwnedArray<Bank_Program> banks;

        for (int b = 0; b < BankStore::numBanks; ++b)
            banks.add (new Bank_Program ("Bank"));

        const juce::MemoryBlock zeros ((size_t) ProgramFormat::bankBytes, true);

        for (auto* bank : banks)
            bank->setAllSlotData (zeros.getData(), zeros.getSize());

        juce::MemoryBlock loaded;
        BankStore::save (banks, loaded, folder);
    }

    juce::String checkBanks (const juce::MemoryBlock& content)
    {
        const auto* bytes = static_cast<const juce::uint8*> (content.getData());

        if (content.getSize() != (size_t) BankStore::fileSize)
            return "the bank store holds " + juce::String ((int) content.getSize()) + " bytes";

        if (std::memcmp (bytes, BankStore::header, 13) != 0 || std::memcmp (bytes + BankStore::fileSize - 13, BankStore::trailer, 13) != 0)
            return "the bank store's markers are damaged";

        // Two writers merge their slots: any mix of whole records is a whole file.
        for (int r = 0; r < BankStore::numBanks * ProgramFormat::numSlots; ++r)
            if (! uniform (bytes + 13 + (size_t) r * ProgramFormat::recordSize, (size_t) ProgramFormat::recordSize))
                return "record " + juce::String (r) + " is torn";

        return {};
    }

    void prepareLibrary (const juce::File& folder)
    {
        const std::vector<ProgramRecord> records (20, initProgram());
        const auto bytes = ProgramFiles::libraryFileBytes (records);
        DataFolder::writeAtomically (DataFolder::file (ProgramLibrary::fileName, folder), bytes.getData(), bytes.getSize());
    }

    juce::String checkLibrary (const juce::MemoryBlock& content)
    {
        const auto read = ProgramFiles::parseLibraryFile (content.getData(), content.getSize());

        if (! read.ok() || ! read.notes.isEmpty() || read.programs.size() != 20)
            return "the library is damaged: " + read.error + read.notes.joinIntoString ("; ");

        // One version: every program carries the same generation's name.
        for (const auto& p : read.programs)
            if (std::memcmp (p.data() + ProgramFormat::nameOffset, read.programs[0].data() + ProgramFormat::nameOffset,
                             (size_t) ProgramFormat::nameLength) != 0)
                return "the library mixes two versions";

        return {};
    }

    void prepareSettings (const juce::File& folder)
    {
        SettingsBlock block;
        block.setDefaults();
        block.sync (DataFolder::file (SettingsBlock::fileName, folder), true);
    }

    juce::String checkSettings (const juce::MemoryBlock& content)
    {
        if (content.getSize() != (size_t) SettingsBlock::size)
            return "the settings block holds " + juce::String ((int) content.getSize()) + " bytes";

        if (! uniform (static_cast<const juce::uint8*> (content.getData()) + 20, 48))
            return "the settings block mixes two versions";

        return {};
    }

    //==============================================================================
    /** Starts writers of a kind, waits until each has written once, lets them write on for a
        random while and kills them. */
    void writeAndKill (const FileKind& kind, const juce::File& folder, int numWriters, juce::Random& random)
    {
        juce::OwnedArray<juce::ChildProcess> writers;

        for (int id = 0; id < numWriters; ++id)
        {
            auto* writer = writers.add (new juce::ChildProcess());
            ASSERT_TRUE (writer->start (juce::StringArray { writerProgram.getFullPathName(), kind.name,
                                                            folder.getFullPathName(), juce::String (id) },
                                        juce::ChildProcess::wantStdOut));
        }

        for (auto* writer : writers)
        {
            char announced[8] = {};
            ASSERT_EQ (writer->readProcessOutput (announced, 7), 7) << kind.name << " writer did not start";
        }

        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (30000)));

        for (auto* writer : writers)
        {
            writer->kill();
            writer->waitForProcessToFinish (10000);
        }
    }
}

//==============================================================================
TEST (CrashSafeFiles, AWriterKilledAtAnyPointLeavesAWholeFile)
{
    const FileKind kinds[] = {
        { "banks", BankStore::fileName, prepareBanks, checkBanks },
        { "library", ProgramLibrary::fileName, prepareLibrary, checkLibrary },
        { "settings", SettingsBlock::fileName, prepareSettings, checkSettings },
    };

    constexpr int killsPerCase = 25;
    juce::Random random (1302);

    for (const auto& kind : kinds)
    {
        for (const int numWriters : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + juce::String (numWriters) + " writers");
            DeviceRig::ScopedDataFolder folder;
            kind.prepare (folder.path());
            const auto file = DataFolder::file (kind.fileName, folder.path());

            for (int k = 0; k < killsPerCase; ++k)
            {
                writeAndKill (kind, folder.path(), numWriters, random);
                ASSERT_FALSE (HasFatalFailure());

                juce::MemoryBlock content;
                ASSERT_TRUE (file.loadFileAsData (content)) << "no file after kill " << k;
                const auto problem = kind.check (content);
                ASSERT_TRUE (problem.isEmpty()) << problem << " after kill " << k;
            }

            // What the killed writers left behind goes with the next write, once it is stale.
            const auto stale = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (DataFolder::staleTemporarySeconds + 1);

            for (auto& temp : DataFolder::leftTemporaries (file))
                temp.setLastModificationTime (stale);

            kind.prepare (folder.path());
            EXPECT_TRUE (DataFolder::leftTemporaries (file).isEmpty());
        }
    }
}
