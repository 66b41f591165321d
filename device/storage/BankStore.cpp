/*
 * Loads and saves the eight-bank store and reads the last-program file. load() puts factory
 * programs in every bank first, then overwrites each bank the file wholly covers, and returns that
 * slot data as a snapshot. save() later compares the current banks against that snapshot while
 * holding the lock shared with other processes. Only slots this instance changed replace the
 * records on disk now, so edits made elsewhere survive.
 */
#include "BankStore.h"
#include "device/storage/DataFolder.h"
#include "model/StateChunk.h"

namespace
{
    // The slot data alone, without the two markers.
    constexpr size_t storeBytes = (size_t) BankStore::numBanks * ProgramFormat::bankBytes;

    // Starts zero-filled: a bank missing from the array stays zeros, and a bank's data longer than
    // bankBytes is cut at bankBytes.
    juce::MemoryBlock slotDataOf (const juce::OwnedArray<Bank_Program>& banks)
    {
        juce::MemoryBlock all (storeBytes, true);

        for (int b = 0; b < juce::jmin (BankStore::numBanks, banks.size()); ++b)
        {
            const auto data = banks.getUnchecked (b)->allSlotData();
            all.copyFrom (data.getData(), b * ProgramFormat::bankBytes,
                          juce::jmin ((size_t) ProgramFormat::bankBytes, data.getSize()));
        }

        return all;
    }
}

juce::MemoryBlock BankStore::load (juce::OwnedArray<Bank_Program>& banks, const juce::File& applicationDataFolder)
{
    // Runs over every bank in the array, so banks b and b + 4 get the same factory bank.
    for (int b = 0; b < banks.size(); ++b)
        banks.getUnchecked (b)->loadFactoryBank (b % 4);

    juce::MemoryBlock bytes;
    const auto file = DataFolder::file (fileName, applicationDataFolder);

    // A missing, unreadable or 1000-byte-or-smaller file leaves every bank with its factory
    // programs.
    if (file.existsAsFile() && file.loadFileAsData (bytes) && bytes.getSize() > 1000)
    {
        // A store cut short keeps the factory programs in every bank it does not wholly cover.
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());

        for (int b = 0; b < juce::jmin (numBanks, banks.size()); ++b)
        {
            // Skips the header marker: bank 2 starts at 13 + 2 × bankBytes.
            const size_t offset = (size_t) markerLength + (size_t) b * ProgramFormat::bankBytes;

            if (offset + ProgramFormat::bankBytes <= bytes.getSize())
                banks.getUnchecked (b)->setAllSlotData (data + offset, ProgramFormat::bankBytes);
        }
    }

    return slotDataOf (banks);
}

bool BankStore::save (const juce::OwnedArray<Bank_Program>& banks, juce::MemoryBlock& loaded,
                      const juce::File& applicationDataFolder)
{
    // Instances in one host save from their own threads, and other processes (another
    // host, the file tool) may save at the same time: the file is read, merged and
    // replaced by one writer at a time.
    return DataFolder::updateExclusively (fileName, [&]
    {
        const auto ours = slotDataOf (banks);
        // A smaller snapshot is zero-filled up to storeBytes, so the comparison below never reads
        // past it; any nonzero slot against it counts as an edit.
        loaded.ensureSize (storeBytes, true);

        juce::OwnedArray<Bank_Program> onDisk;

        // OwnedArray's operator[] gives nullptr past its end, so banks this instance lacks get an
        // empty name.
        for (int b = 0; b < numBanks; ++b)
            onDisk.add (new Bank_Program (banks[b] != nullptr ? banks[b]->getName() : juce::String()));

        // Re-reads the file as it is now, inside the lock, so edits other writers saved since our
        // load are kept.
        load (onDisk, applicationDataFolder);
        auto merged = slotDataOf (onDisk);
        const auto* own = static_cast<const juce::uint8*> (ours.getData());
        auto* before = static_cast<juce::uint8*> (loaded.getData());
        auto* target = static_cast<juce::uint8*> (merged.getData());

        // A record that differs from the snapshot is this instance's edit and goes over the disk's
        // record. Unchanged records keep whatever is on disk.
        for (size_t at = 0; at < storeBytes; at += ProgramFormat::recordSize)
            if (std::memcmp (own + at, before + at, ProgramFormat::recordSize) != 0)
                std::memcpy (target + at, own + at, ProgramFormat::recordSize);

        juce::MemoryOutputStream out ((size_t) fileSize);
        out.write (header, markerLength);
        out.write (merged.getData(), merged.getSize());
        out.write (trailer, markerLength);

        if (! DataFolder::writeAtomically (DataFolder::file (fileName, applicationDataFolder),
                                           out.getData(), out.getDataSize()))
            return false;

        // Updated only after a successful write, so a failed save keeps the edits pending for the
        // next one.
        loaded = ours;
        return true;
    });
}

juce::File BankStore::lastProgramFile (const juce::File& applicationDataFolder)
{
    return applicationDataFolder.getChildFile ("Library")
                                .getChildFile ("Prophet 12")
                                .getChildFile ("preset.prop12patch");
}

bool BankStore::readLastProgram (ProgramRecord& program, const juce::File& applicationDataFolder)
{
    juce::MemoryBlock bytes;
    const auto file = lastProgramFile (applicationDataFolder);

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes)
        || ! StateChunk::startsWithProgramTag (bytes.getData(), bytes.getSize()))
        return false;

    const auto read = StateChunk::readProgram (bytes.getData(), bytes.getSize());

    // program is assigned only on success, so a failed read leaves it untouched.
    if (! read.has_value())
        return false;

    program = *read;
    return true;
}
