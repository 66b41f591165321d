// The bank store's reader on a file of any bytes and any length.
//
// Property: each bank is either the file's, where the file wholly covers it,
// or the factory's; the reader reads the whole file, and below its cut-off it
// takes none of it.

#include "FuzzSupport.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"

namespace
{
    /** A factory bank's slots as the store's reader falls back to them, unpacked once. */
    const juce::MemoryBlock& factorySlots (int bank)
    {
        static const auto banks = []
        {
            std::vector<juce::MemoryBlock> slots;

            for (int b = 0; b < BankStore::numBanks; ++b)
            {
                Bank_Program factory ("Factory");
                factory.loadFactoryBank (b % 4);
                slots.push_back (factory.allSlotData());
            }

            return slots;
        }();

        return banks[(size_t) bank];
    }

    void checkBankStore (const uint8_t* data, size_t size)
    {
        const auto file = DataFolder::file (BankStore::fileName, FuzzSupport::scratchFolder());
        file.getParentDirectory().createDirectory();
        file.replaceWithData (data, size);
        juce::OwnedArray<Bank_Program> banks;

        for (int b = 0; b < BankStore::numBanks; ++b)
            banks.add (new Bank_Program ("Bank"));

        const auto loaded = BankStore::load (banks, FuzzSupport::scratchFolder());
        FUZZ_CHECK (loaded.getSize() == (size_t) BankStore::numBanks * ProgramFormat::bankBytes);

        for (int b = 0; b < BankStore::numBanks; ++b)
        {
            const auto slots = banks[b]->allSlotData();
            const size_t offset = (size_t) BankStore::markerLength + (size_t) b * ProgramFormat::bankBytes;
            const bool fromFile = size > 1000 && offset + ProgramFormat::bankBytes <= size;

            if (fromFile)
                FUZZ_CHECK (std::memcmp (slots.getData(), data + offset, (size_t) ProgramFormat::bankBytes) == 0);
            else
                FUZZ_CHECK (slots == factorySlots (b));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    checkBankStore (data, size);
    return 0;
}
