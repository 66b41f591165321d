// Instantiating the plug-in as a host does when it opens a project: the processor
// reads a data folder whose bank store holds all eight banks (800 KB), its
// settings and its port file, and opens the ports of the instrument it names
// (the simulated instrument on in-process ports). Each iteration makes one
// instance and lets it go again; only the making is timed.

#include <benchmark/benchmark.h>
#include "bench/BenchGoal.h"

#include "device/simulator/InstrumentSimulator.h"
#include "device/midi/VirtualMidiService.h"
#include "device/storage/BankStore.h"
#include "device/storage/DataFolder.h"
#include "device/storage/PortFile.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    /** A data folder naming the simulator's ports, with a bank store in which every
        program of the eight banks differs from the factory's. */
    struct FullDataFolder
    {
        FullDataFolder()
        {
            PortFile ports;
            ports.settings.set (0, InstrumentSimulator::deviceName);
            ports.settings.set (1, InstrumentSimulator::deviceName);
            const auto portFile = DataFolder::file (PortFile::fileName, path());
            portFile.getParentDirectory().createDirectory();
            ports.sync (portFile, true);

            juce::OwnedArray<Bank_Program> banks;

            for (int b = 0; b < BankStore::numBanks; ++b)
                banks.add (new Bank_Program ("Bank"));

            BankStore::load (banks, path());

            for (int b = 0; b < BankStore::numBanks; ++b)
            {
                for (int s = 0; s < banks[b]->numSlots(); ++s)
                {
                    auto record = banks[b]->slotRecord (s);
                    record[402] = (juce::uint8) ('A' + b);
                    banks[b]->storeSlot (s, record);
                }
            }

            juce::MemoryBlock loaded;
            saved = BankStore::save (banks, loaded, path());
        }

        ~FullDataFolder() { folder.getFile().deleteRecursively(); }

        juce::File path() const { return folder.getFile(); }

        juce::TemporaryFile folder;
        bool saved = false;
    };
}

static void instantiateWithFullBankStore (benchmark::State& state)
{
    FullDataFolder data;
    VirtualMidiService service;
    InstrumentSimulator simulator (service);

    if (! data.saved)
    {
        state.SkipWithError ("the bank store could not be written");
        return;
    }

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<TonvexAudioProcessor> (service, data.path());
        const std::chrono::duration<double> made = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (made.count());

        if (processor->getController().getBank (7).slotRecord (98)[402] != 'H')
        {
            state.SkipWithError ("the instance did not read the bank store");
            return;
        }

        processor.reset();
    }

    BenchGoal::set (state, "time <= 100 ms");
}
BENCHMARK (instantiateWithFullBankStore)->UseManualTime()->Unit (benchmark::kMillisecond);
