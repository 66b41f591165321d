// A process that rewrites one of the plug-in's files through the plug-in's own
// writers, as fast as it can, until it is killed: the crash-safety tests kill
// it at random points and look at what is left on disk.
//
//     TonvexFileWriter banks|library|settings FOLDER ID
//
// FOLDER is the application-data folder whose "Merrowfold" folder holds the
// file (the library file must exist already). Every version written is whole
// and uniform: each record, or the settings' test bytes, holds one generation
// number, so a torn or mixed write shows. "writing" goes to stdout once the
// first version is on disk.

#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"
#include "device/storage/SettingsBlock.h"
#include "library/ProgramLibrary.h"

#include <iostream>

namespace
{
    void announce (bool& told)
    {
        if (! told)
            std::cout << "writing" << std::endl;

        told = true;
    }

    [[noreturn]] void writeBanks (const juce::File& folder, int id)
    {
        juce::OwnedArray<Bank_Program> banks;

        for (int b = 0; b < BankStore::numBanks; ++b)
            banks.add (new Bank_Program ("Bank"));

        auto loaded = BankStore::load (banks, folder);
        bool told = false;

        for (int generation = id;; generation += 2)
        {
            juce::MemoryBlock filled ((size_t) ProgramFormat::bankBytes);
            filled.fillWith ((juce::uint8) generation);

            for (auto* bank : banks)
                bank->setAllSlotData (filled.getData(), filled.getSize());

            BankStore::save (banks, loaded, folder);
            announce (told);
        }
    }

    [[noreturn]] void writeLibrary (const juce::File& folder, int id)
    {
        const auto file = DataFolder::file (ProgramLibrary::fileName, folder);
        ProgramLibrary library { folder };

        if (library.loadFile (file).failed() || library.size() == 0)
            std::exit (3);

        bool told = false;

        for (int generation = id;; generation += 2)
        {
            for (int p = 0; p < library.size(); ++p)
                library.renameProgram (p, "Gen " + juce::String (generation % 1000), generation % 10);

            library.saveFile (file);
            announce (told);
        }
    }

    [[noreturn]] void writeSettings (const juce::File& folder, int id)
    {
        const auto file = DataFolder::file (SettingsBlock::fileName, folder);
        SettingsBlock block;
        block.sync (file, false);
        bool told = false;

        for (int generation = id;; generation += 2)
        {
            for (int i = 20; i < 68; ++i)
                block.set (i, (juce::uint8) generation);

            block.sync (file, true);
            announce (told);
        }
    }
}

int main (int argc, char* argv[])
{
    if (argc != 4)
        return 2;

    const juce::String kind (argv[1]);
    const juce::File folder (juce::String::fromUTF8 (argv[2]));
    const int id = juce::String (argv[3]).getIntValue();

    if (kind == "banks")    writeBanks (folder, id);
    if (kind == "library")  writeLibrary (folder, id);
    if (kind == "settings") writeSettings (folder, id);
    return 2;
}
