#include <benchmark/benchmark.h>

#include "device/MidiCntrState.h"
#include "device/midi/VirtualMidiService.h"
#include "device/storage/DataFolder.h"
#include "tests/JackRig.h"

// Receiving all eight banks (792 request-and-dump round trips) from an unpaced
// simulated instrument: over a JACK server from the simulator program, and
// over the in-process ports. The JACK figure is bound by the server's period:
// every round trip waits for a few process cycles, and a message the server
// loses in an XRun costs the wait before it is asked again.

namespace
{
    /** A data folder of its own, with a port file naming the given devices. */
    struct ScratchDataFolder
    {
        ScratchDataFolder (const juce::String& input, const juce::String& output)
        {
            folder.getFile().createDirectory();

            PortFile ports;
            ports.settings.set (0, input);
            ports.settings.set (1, output);
            const auto bytes = ports.toBytes();
            const auto file = DataFolder::file (PortFile::fileName, path());
            file.getParentDirectory().createDirectory();
            file.replaceWithData (bytes.getData(), bytes.getSize());
        }

        ~ScratchDataFolder()
        {
            folder.getFile().deleteRecursively();
        }

        juce::File path() const { return folder.getFile(); }

        juce::TemporaryFile folder;
    };

    /** True when the reception ended with every program (none reported missing). */
    bool waitForTransferEnd (MidiCntrState& controller)
    {
        const auto end = juce::Time::getMillisecondCounter() + 600000;
        bool missing = false;

        while (juce::Time::getMillisecondCounter() < end)
        {
            bool ended = false;
            controller.editorEvents().drain ([&] (const DeviceEvent& e)
            {
                ended |= e == DeviceEvent::transferEnd();
                missing |= e.kind == DeviceEvent::Kind::transferMissing;
            });

            if (ended)
                return ! missing;

            juce::Thread::sleep (1);
        }

        return false;
    }

    bool receiveAllBanks (MidiCntrState& controller)
    {
        for (const auto& [operation, firstBank] : { std::pair { MidiCntrState::allUserBanks, 0 },
                                                    std::pair { MidiCntrState::allFactoryBanks, 4 } })
        {
            controller.startBankReception (operation, firstBank);
            const bool ended = waitForTransferEnd (controller);
            controller.endBankReception();

            if (! ended)
                return false;
        }

        return true;
    }

    void runReceptions (benchmark::State& state, MidiCntrState& controller)
    {
        controller.editorEvents().take();

        for (auto _ : state)
        {
            if (! receiveAllBanks (controller))
            {
                state.SkipWithError ("a bank reception did not finish with every program");
                return;
            }
        }

        state.counters["programs/s"] = benchmark::Counter (8.0 * 99.0, benchmark::Counter::kIsIterationInvariantRate);
    }
}

/** Over JACK; the simulator's link drops one message in state.range (0) (0: none). */
static void AllBanksOverJack (benchmark::State& state)
{
    JackMidiService service;

    if (! service.isServerRunning())
    {
        state.SkipWithError (JackRig::noServer);
        return;
    }

    juce::StringArray options;

    if (state.range (0) > 0)
        options = { "--lossy", "drop:" + juce::String (state.range (0)), "--seed", "3" };

    JackRig::SimulatorProcess simulator (service, options);

    if (! simulator.isRunning())
    {
        state.SkipWithError ("the simulator program did not start");
        return;
    }

    const ScratchDataFolder folder (JackRig::simulatorSends(), JackRig::simulatorReceives());
    MidiCntrState controller { service, folder.path() };
    runReceptions (state, controller);
}

static void AllBanksOverInProcessPorts (benchmark::State& state)
{
    VirtualMidiService service;
    InstrumentSimulator simulator (service);

    const ScratchDataFolder folder (InstrumentSimulator::deviceName, InstrumentSimulator::deviceName);
    MidiCntrState controller { service, folder.path() };
    runReceptions (state, controller);
}

BENCHMARK (AllBanksOverJack)->Arg (0)->Arg (100)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (AllBanksOverInProcessPorts)->Unit (benchmark::kMillisecond)->UseRealTime();
