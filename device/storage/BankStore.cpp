#include "BankStore.h"
#include "device/storage/DataFolder.h"
#include "model/StateChunk.h"

void BankStore::load (juce::OwnedArray<Bank_Program>& banks)
{
    for (int b = 0; b < banks.size(); ++b)
        banks.getUnchecked (b)->loadFactoryBank (b % 4);

    juce::MemoryBlock bytes;
    const auto file = DataFolder::file (fileName);

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes) || bytes.getSize() <= 1000)
        return;

    // A store cut short keeps the factory programs in every bank it does not wholly cover.
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());

    for (int b = 0; b < juce::jmin (numBanks, banks.size()); ++b)
    {
        const size_t offset = (size_t) markerLength + (size_t) b * ProgramFormat::bankBytes;

        if (offset + ProgramFormat::bankBytes <= bytes.getSize())
            banks.getUnchecked (b)->setAllSlotData (data + offset, ProgramFormat::bankBytes);
    }
}

bool BankStore::save (const juce::OwnedArray<Bank_Program>& banks)
{
    juce::MemoryOutputStream out ((size_t) fileSize);
    out.write (header, markerLength);

    for (int b = 0; b < numBanks; ++b)
    {
        auto data = banks[b] != nullptr ? banks[b]->allSlotData() : juce::MemoryBlock();
        data.ensureSize (ProgramFormat::bankBytes, true);
        out.write (data.getData(), ProgramFormat::bankBytes);
    }

    out.write (trailer, markerLength);
    return DataFolder::writeAtomically (DataFolder::file (fileName), out.getData(), out.getDataSize());
}

juce::File BankStore::lastProgramFile()
{
    return DataFolder::applicationData().getChildFile ("Library")
                                        .getChildFile ("Prophet 12")
                                        .getChildFile ("preset.prop12patch");
}

bool BankStore::readLastProgram (ProgramRecord& program)
{
    juce::MemoryBlock bytes;
    const auto file = lastProgramFile();

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes)
        || ! StateChunk::startsWithProgramTag (bytes.getData(), bytes.getSize()))
        return false;

    const auto read = StateChunk::readProgram (bytes.getData(), bytes.getSize());

    if (! read.has_value())
        return false;

    program = *read;
    return true;
}
