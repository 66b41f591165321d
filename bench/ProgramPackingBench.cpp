/*
 * Measures converting program records to and from their packed form, one program at a time and as
 * a whole bank of slots; the bank's unpacking is fed one byte stream of SysEx dumps.
 */
#include <benchmark/benchmark.h>
#include "model/Bank_Program.h"
#include "model/ProgramPacking.h"

#include <vector>

namespace
{
    ProgramRecord benchRecord()
    {
        auto record = initProgram();

        // Every third byte gets the low eight bits of i x 37, e.g. byte 9 gets 333 - 256 = 77, so
        // the record is not all defaults.
        for (size_t i = 0; i < record.size(); i += 3)
            record[i] = (juce::uint8) (i * 37);

        return record;
    }

    // A whole bank transfer: 99 program dumps back to back.
    std::vector<juce::uint8> bankOfDumps()
    {
        const auto packed = packProgram (benchRecord());
        std::vector<juce::uint8> bytes;

        for (int k = 0; k < ProgramFormat::numSlots; ++k)
        {
            // Each dump is this six-byte header ending in the slot number k, then the packed
            // program, then the closing 0xf7.
            const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x02, 0, (juce::uint8) k };
            bytes.insert (bytes.end(), std::begin (header), std::end (header));
            bytes.insert (bytes.end(), packed.begin(), packed.end());
            bytes.push_back (0xf7);
        }

        return bytes;
    }
}

//==============================================================================
static void packOneProgram (benchmark::State& state)
{
    const auto record = benchRecord();

    for (auto _ : state)
        benchmark::DoNotOptimize (packProgram (record));
}
BENCHMARK (packOneProgram);

static void unpackOneProgram (benchmark::State& state)
{
    const auto packed = packProgram (benchRecord());

    for (auto _ : state)
        benchmark::DoNotOptimize (unpackProgram (packed.data()));
}
BENCHMARK (unpackOneProgram);

static void packWholeBank (benchmark::State& state)
{
    Bank_Program bank ("User Bank 1");
    bank.initialiseBank();

    for (auto _ : state)
        for (int s = 0; s < ProgramFormat::numSlots; ++s)
            benchmark::DoNotOptimize (bank.packSlot (s));
}
BENCHMARK (packWholeBank);

static void unpackWholeBank (benchmark::State& state)
{
    const auto dumps = bankOfDumps();
    Bank_Program bank ("User Bank 1");

    for (auto _ : state)
    {
        // Reloads the same bytes each round; ClobberMemory keeps the writes into the bank from
        // being dropped as unused.
        bank.loadSysExBank (dumps.data(), dumps.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (unpackWholeBank);
