// Bank transfers against the simulated instrument on in-process ports.
//
// Paced like a DIN cable (31250 baud, 320 us a byte), a transfer can be no
// faster than the bytes that cross the cable; the counter "ofWireTime" is the
// measured time over that wire time (goal: at most 1.05):
//   receiveAllBanksPaced  requests (7 bytes) and dumps (1178 bytes) of 8 x 99
//                         programs, about 300 s;
//   transmitBankPaced     99 program dumps, about 37 s.
// receivedDumpCpu: the controller's work for one received dump of a running
// reception, without any pacing (goal: under 50 us).
//
// The paced ones take minutes: they exist only on request,
//   TONVEX_PACED_BENCH=1 build/bench/TonvexBench --benchmark_filter=Paced

#include <benchmark/benchmark.h>
#include "bench/BenchGoal.h"
#include <condition_variable>
#include <mutex>

#include "device/MidiCntrState.h"
#include "device/midi/VirtualMidiService.h"
#include "device/simulator/InstrumentSimulator.h"
#include "device/storage/DataFolder.h"
#include "device/storage/PortFile.h"
#include "model/ProgramFiles.h"

namespace
{
    constexpr double msPerByte = 0.32;
    constexpr int requestBytes = 7;

    /** A data folder of its own that remembers the simulator's ports. */
    struct BenchFolder
    {
        BenchFolder()
        {
            folder.getFile().createDirectory();
            PortFile file;
            file.settings.set (0, InstrumentSimulator::deviceName);
            file.settings.set (1, InstrumentSimulator::deviceName);
            const auto target = DataFolder::file (PortFile::fileName, folder.getFile());
            target.getParentDirectory().createDirectory();
            const auto bytes = file.toBytes();
            target.replaceWithData (bytes.getData(), bytes.getSize());
        }

        ~BenchFolder() { folder.getFile().deleteRecursively(); }

        juce::TemporaryFile folder;
    };

    /** Waits on the controller's editor events for the end of a transfer. */
    bool waitForEnd (MidiCntrState& controller, double timeoutMs)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            for (const auto& e : controller.editorEvents().take())
                if (e.kind == DeviceEvent::Kind::transferEnd)
                    return true;

            juce::Thread::sleep (2);
        }

        return false;
    }
}

static void receiveAllBanksPaced (benchmark::State& state)
{
    BenchFolder folder;
    VirtualMidiService service;
    InstrumentSimulator simulator (service);
    simulator.setPaced (true);
    MidiCntrState controller (service, folder.folder.getFile());
    const double wireMs = MidiCntrState::numBanks * MidiCntrState::numSlots
                        * (requestBytes + ProgramFormat::programDumpSize) * msPerByte;

    for (auto _ : state)
    {
        controller.editorEvents().take();
        const double start = juce::Time::getMillisecondCounterHiRes();
        controller.startBankReception (MidiCntrState::allUserBanks, 0);

        if (! waitForEnd (controller, wireMs * 2))
            state.SkipWithError ("the user banks did not arrive");

        controller.startBankReception (MidiCntrState::allFactoryBanks, 4);

        if (! waitForEnd (controller, wireMs * 2))
            state.SkipWithError ("the factory banks did not arrive");

        const double elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        state.SetIterationTime (elapsed / 1000.0);
        state.counters["ofWireTime"] = elapsed / wireMs;
    }

    BenchGoal::set (state, "ofWireTime <= 1.05");
}


static void transmitBankPaced (benchmark::State& state)
{
    BenchFolder folder;
    VirtualMidiService service;
    InstrumentSimulator simulator (service);
    MidiCntrState controller (service, folder.folder.getFile());
    const double wireMs = MidiCntrState::numSlots * ProgramFormat::programDumpSize * msPerByte;

    for (auto _ : state)
    {
        controller.editorEvents().take();
        const double start = juce::Time::getMillisecondCounterHiRes();
        controller.getTransmitter().start (controller.transmissionDumps (MidiCntrState::transmitBank, 1));

        if (! waitForEnd (controller, wireMs * 2))
            state.SkipWithError ("the bank was not sent");

        const double elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        state.SetIterationTime (elapsed / 1000.0);
        state.counters["ofWireTime"] = elapsed / wireMs;
    }

    BenchGoal::set (state, "ofWireTime <= 1.05");
}
// The test command runs every benchmark briefly: the paced ones join only when asked for.
[[maybe_unused]] static const bool pacedRegistered = []
{
    if (! juce::SystemStats::getEnvironmentVariable ("TONVEX_PACED_BENCH", {}).getIntValue())
        return false;

    benchmark::RegisterBenchmark ("receiveAllBanksPaced", receiveAllBanksPaced)
        ->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
    benchmark::RegisterBenchmark ("transmitBankPaced", transmitBankPaced)
        ->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
    return true;
}();

static void receivedDumpCpu (benchmark::State& state)
{
    BenchFolder folder;
    VirtualMidiService service;
    InstrumentSimulator simulator (service);
    simulator.setSilent (true);                      // the controller's own work only
    MidiCntrState controller (service, folder.folder.getFile());

    std::vector<juce::MemoryBlock> dumps;
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        dumps.push_back (ProgramFiles::programDump (0, p, simulator.program (0, p)));

    size_t next = 0;

    for (auto _ : state)
    {
        if (next == 0)
        {
            state.PauseTiming();
            controller.editorEvents().take();
            controller.startBankReception (MidiCntrState::singleBank, 0);
            state.ResumeTiming();
        }

        controller.handleSysEx (dumps[next]);
        next = (next + 1) % dumps.size();
    }

    BenchGoal::set (state, "time <= 50 us");
}
BENCHMARK (receivedDumpCpu)->Unit (benchmark::kMicrosecond);
