// Latency of an edit made at the instrument: from the simulator program
// writing a knob's NRPN to JACK until the host holds the parameter's new value,
// with the built bundle loaded and activated by JUCE's VST3 hosting and no
// editor open.
//
// A VST3 plug-in hands the host its own edits in each block's output parameter
// changes, and a host reads them when the block returns. JUCE's host passes them
// on to the plug-in's edit controller only, never to the values its parameters
// report, so the benchmark plays the host's audio thread at the VST3 level: it
// calls the bundle's process() itself and reads the changes where a host does.

#include <benchmark/benchmark.h>
#include "../BenchGoal.h"
#include "../../tests/host/HostJackRig.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

using namespace HostJackRig;
using namespace Steinberg;

namespace
{
    /** An interface the host lends the plug-in for one call: owned by the host, never counted,
        and offering no other interface. */
    template <typename Interface>
    struct Lent : public Interface
    {
        tresult PLUGIN_API queryInterface (const TUID, void** object) override { *object = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override  { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    /** One parameter's points in a block, as the plug-in adds them. */
    struct ValueQueue : public Lent<Vst::IParamValueQueue>
    {
        Vst::ParamID id = 0;
        std::array<std::pair<int32, Vst::ParamValue>, 64> points {};
        int32 count = 0;

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override          { return count; }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= count)
                return kResultFalse;

            std::tie (offset, value) = points[(size_t) index];
            return kResultOk;
        }

        tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
        {
            if (count == (int32) points.size())
                return kResultFalse;

            index = count;
            points[(size_t) count++] = { offset, value };
            return kResultOk;
        }
    };

    /** A block's output parameter changes: room for every parameter, allocated once. */
    struct OutputChanges : public Lent<Vst::IParameterChanges>
    {
        std::vector<ValueQueue> queues = std::vector<ValueQueue> (2048);
        int32 count = 0;

        int32 PLUGIN_API getParameterCount() override { return count; }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < count ? &queues[(size_t) index] : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (index = 0; index < count; ++index)
                if (queues[(size_t) index].id == id)
                    return &queues[(size_t) index];

            if (count == (int32) queues.size())
                return nullptr;

            queues[(size_t) count] = ValueQueue {};
            queues[(size_t) count].id = id;
            index = count;
            return &queues[(size_t) count++];
        }
    };

    /** A host's audio thread at the VST3 level: a block of 512 samples every 10.7 ms, and
        the times at which one parameter's values came back in the output changes. */
    class HostAudioThread
    {
    public:
        HostAudioThread (juce::AudioPluginInstance& plugin, Vst::ParamID watchedId) : watched (watchedId)
        {
            struct Finder : public juce::ExtensionsVisitor
            {
                Vst::IComponent* component = nullptr;
                void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            } finder;

            plugin.getExtensions (finder);

            if (finder.component == nullptr
                || finder.component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
                return;

            makeBuses (*finder.component, Vst::kInput, inputs, inputChannels);
            makeBuses (*finder.component, Vst::kOutput, outputs, outputChannels);
            thread = std::thread ([this] { run(); });
        }

        ~HostAudioThread()
        {
            quit = true;

            if (thread.joinable())
                thread.join();

            if (processor != nullptr)
                processor->release();
        }

        bool isRunning() const { return thread.joinable(); }

        void clear()
        {
            const std::lock_guard<std::mutex> guard (lock);
            seen.clear();
        }

        /** When a block first returned a value within the tolerance of the target, or negative. */
        double timeOfValue (float target, float tolerance) const
        {
            const std::lock_guard<std::mutex> guard (lock);

            for (const auto& [timeMs, value] : seen)
                if (std::abs (value - target) <= tolerance)
                    return timeMs;

            return -1.0;
        }

    private:
        static void makeBuses (Vst::IComponent& component, Vst::BusDirection direction,
                               std::vector<Vst::AudioBusBuffers>& buses, std::vector<std::vector<float*>>& pointers)
        {
            static std::vector<float> silence (512 * 64);
            const auto count = component.getBusCount (Vst::kAudio, direction);
            buses.resize ((size_t) count);
            pointers.resize ((size_t) count);

            for (int32 b = 0; b < count; ++b)
            {
                Vst::BusInfo info {};
                component.getBusInfo (Vst::kAudio, direction, b, info);
                pointers[(size_t) b].assign ((size_t) juce::jmax (0, info.channelCount), silence.data());
                buses[(size_t) b].numChannels = info.channelCount;
                buses[(size_t) b].channelBuffers32 = pointers[(size_t) b].data();
            }
        }

        void run()
        {
            auto next = std::chrono::steady_clock::now();

            while (! quit)
            {
                Vst::ProcessData data;
                data.processMode = Vst::kRealtime;
                data.symbolicSampleSize = Vst::kSample32;
                data.numSamples = 512;
                data.numInputs = (int32) inputs.size();
                data.numOutputs = (int32) outputs.size();
                data.inputs = inputs.data();
                data.outputs = outputs.data();
                data.outputParameterChanges = &changes;
                changes.count = 0;

                processor->process (data);
                note (juce::Time::getMillisecondCounterHiRes());

                next += std::chrono::microseconds (512 * 1000000 / 48000);
                std::this_thread::sleep_until (next);
            }
        }

        void note (double timeMs)
        {
            for (int32 i = 0; i < changes.count; ++i)
            {
                auto& queue = changes.queues[(size_t) i];

                if (queue.id == watched && queue.count > 0)
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    seen.emplace_back (timeMs, (float) queue.points[(size_t) queue.count - 1].second);
                }
            }
        }

        const Vst::ParamID watched;
        Vst::IAudioProcessor* processor = nullptr;
        std::vector<Vst::AudioBusBuffers> inputs, outputs;
        std::vector<std::vector<float*>> inputChannels, outputChannels;
        OutputChanges changes;

        mutable std::mutex lock;
        std::vector<std::pair<double, float>> seen;
        std::atomic<bool> quit { false };
        std::thread thread;
    };
}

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

    // "A LPF Freq": program parameter 85 (0..164).
    juce::HostedAudioProcessorParameter* parameter = nullptr;

    for (int i = 0; i < plugin->getParameters().size(); ++i)
        if (auto* p = plugin->getHostedParameter (i); p != nullptr && p->getName (100) == "A LPF Freq")
            parameter = p;

    if (parameter == nullptr)
    {
        state.SkipWithError ("no parameter \"A LPF Freq\"");
        return;
    }

    HostAudioThread audio (*plugin, (Vst::ParamID) parameter->getParameterID().getLargeIntValue());

    if (! audio.isRunning())
    {
        state.SkipWithError ("the bundle offers no VST3 audio processor");
        return;
    }

    if (! waitFor ([] { return connectedTo (simulatorSends, "Prophet 12 Mdl Tonvex"); }, 10000))
    {
        state.SkipWithError ("the plug-in did not connect to the simulator");
        return;
    }

    const auto tolerance = 0.5f / 164.0f;
    int value = 0, lostTurns = 0;
    double worstMs = 0.0;

    for (auto _ : state)
    {
        // A JACK server that misses a period loses what the clients wrote in it: a turn that
        // never arrives is made again to another value, at most twice, and counted.
        double latencyMs = -1.0;

        for (int turn = 0; turn < 3 && latencyMs < 0.0; ++turn)
        {
            value = (value + 41) % 165;
            audio.clear();
            const auto sentAt = person.turnKnob (85, value);
            const auto target = (float) value / 164.0f;

            if (sentAt >= 0.0 && waitFor ([&] { return audio.timeOfValue (target, tolerance) >= 0.0; }, 2000))
                latencyMs = audio.timeOfValue (target, tolerance) - sentAt;
            else
                ++lostTurns;
        }

        if (latencyMs < 0.0)
        {
            state.SkipWithError ("the host did not receive the value of three turns in a row");
            return;
        }

        worstMs = std::max (worstMs, latencyMs);
        state.SetIterationTime (latencyMs * 0.001);
    }

    state.counters["lost_turns"] = lostTurns;

    // The edit waits for the simulator's next JACK period (10.667 ms at 512 frames), for one
    // more where the two clients' connections form a loop that JACK cuts on the plug-in's
    // side, and for the host's next block: one period on average, or two where the loop is
    // cut there, and three at worst. The goal leaves half a period over that for the rest.
    state.counters["worst_ms"] = worstMs;
    BenchGoal::set (state, "time <= 2.5 x 10.667 ms; worst_ms <= 32");
}

BENCHMARK (KnobOnTheInstrumentToHostValue)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
