// Latency of an edit made at the instrument: from the simulator program
// writing a knob's NRPN to JACK until the host sees the parameter's new value,
// with the built bundle in JUCE's VST3 hosting and no editor open.

#include <benchmark/benchmark.h>
#include "../BenchGoal.h"
#include "../../tests/host/HostJackRig.h"

using namespace HostJackRig;

static void KnobOnTheInstrumentToHostValue (benchmark::State& state)
{
    if (! jackServerRuns())
    {
        state.SkipWithError ("No JACK server runs: start one with `jackd -d dummy` (scripts/test.sh does).");
        return;
    }

    PersonAtTheInstrument person;

    if (! person.isReady() || ! rememberSimulatorPorts())
    {
        state.SkipWithError ("the simulator program did not start");
        return;
    }

    auto plugin = loadPlugin();

    if (plugin == nullptr)
    {
        state.SkipWithError ("the bundle did not load");
        return;
    }

    AudioThread audio (*plugin);

    if (! waitFor ([] { return connectedTo (simulatorSends, "Prophet 12 Mdl Tonvex"); }, 10000))
    {
        state.SkipWithError ("the plug-in did not connect to the simulator");
        return;
    }

    // "A LPF Freq": program parameter 85 (0..164), host parameter 66.
    juce::AudioProcessorParameter* parameter = nullptr;
    int h = 0;

    for (auto* p : plugin->getParameters())
        if (p->isAutomatable() && p->getName (100) != "Program" && h++ == 66)
            parameter = p;

    if (parameter == nullptr)
    {
        state.SkipWithError ("no parameter 66");
        return;
    }

    ParameterLog log (*parameter);
    int value = 0;
    double worstMs = 0.0;

    for (auto _ : state)
    {
        value = (value + 41) % 165;
        log.clear();
        const auto sentAt = person.turnKnob (85, value);
        const auto target = (float) value / 164.0f;

        if (sentAt < 0.0 || ! waitFor ([&] { return log.timeOfValue (target, 0.5f / 164.0f) >= 0.0; }, 5000))
        {
            state.SkipWithError ("the host did not see the value");
            return;
        }

        const auto latencyMs = log.timeOfValue (target, 0.5f / 164.0f) - sentAt;
        worstMs = std::max (worstMs, latencyMs);
        state.SetIterationTime (latencyMs * 0.001);
    }

    state.counters["worst_ms"] = worstMs;
    BenchGoal::set (state, "time <= 20 ms; worst_ms <= 20");
}

BENCHMARK (KnobOnTheInstrumentToHostValue)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
