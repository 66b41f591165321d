#include <benchmark/benchmark.h>
#include <ctime>

#include "device/MidiMonitorLog.h"
#include "device/storage/DataFolder.h"
#include "device/storage/PortFile.h"
#include "host/TonvexAudioProcessor.h"

// What the MIDI monitor costs the threads that carry the link: a burst of all
// 882 host parameters automated in one block (audio thread: automation and
// processBlock), the forwarding of the resulting messages to the output port,
// and the instrument's NRPN echo of the burst arriving at the input port (one
// thread each in the plug-in; here one after the other on the benchmark's
// thread, and on the port controller's own forwarding thread). Argument 0:
// monitor closed (the tap off); 1: monitor open (the tap copies every message
// and a reader thread takes them into the monitor's log, as the editor's timer
// does). CPU is the process's; the reader's share is the counter reader_cpu_us.
// Goal: (CPU - reader) open / CPU closed at most 1.05.

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    /** One input and one output that cost nothing: the output drops what it gets, the
        input is fed by the benchmark through the callback it was opened with. */
    struct QuietService : public MidiDeviceService
    {
        struct Input : public MidiInputPort
        {
            void start() override {}
            void stop() override {}
        };

        struct Output : public MidiOutputPort
        {
            void sendMessageNow (const juce::MidiMessage&) override {}
            void sendBlockOfMessages (const juce::MidiBuffer& b, double, double) override { benchmark::DoNotOptimize (b.data.size()); }
            void clearAllPendingMessages() override {}
            void startBackgroundThread() override {}
            void stopBackgroundThread() override {}
        };

        juce::Array<juce::MidiDeviceInfo> getInputDevices() override  { return { juce::MidiDeviceInfo ("Quiet In", "qi") }; }
        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return { juce::MidiDeviceInfo ("Quiet Out", "qo") }; }

        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback* c) override
        {
            callback = c;
            return std::make_unique<Input>();
        }

        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<Output>(); }

        juce::MidiInputCallback* callback = nullptr;
    };

    /** The instrument's echo of an edit: NRPN 99, 98, 6, 38. */
    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    std::vector<juce::MidiMessage> echoOfBurst (const ParameterTable& table, int value)
    {
        std::vector<juce::MidiMessage> messages;

        for (int index = 0; index < ParameterTable::numLayerParameters; ++index)
            if (const int n = table.nrpnOf (index); n != ParameterTable::noNrpn)
                for (const auto& [cc, v] : { std::pair { 99, n >> 7 }, std::pair { 98, n & 127 }, std::pair { 6, 0 }, std::pair { 38, value } })
                    messages.push_back (juce::MidiMessage::controllerEvent (1, cc, v & 127));

        return messages;
    }
}

static void MonitorBurstOf882Parameters (benchmark::State& state)
{
    const bool monitorOpen = state.range (0) == 1;

    PortFile file;
    file.settings.set (0, "Quiet In");
    file.settings.set (1, "Quiet Out");
    file.sync (DataFolder::file (PortFile::fileName), true);

    QuietService service;
    TonvexAudioProcessor processor (service, DataFolder::applicationData());
    auto& controller = processor.getController();
    auto& ports = controller.getPorts();
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    auto& tap = ports.getTap();
    tap.setEnabled (monitorOpen);
    std::atomic<bool> reading { monitorOpen };
    std::atomic<double> readerSeconds { 0.0 };
    std::thread reader ([&]
    {
        MidiMonitorLog log (controller.getTable());

        while (reading)
        {
            log.takeFrom (tap);
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }

        readerSeconds = threadCpuSeconds();
    });

    const std::array<std::vector<juce::MidiMessage>, 2> echoes { echoOfBurst (controller.getTable(), 20),
                                                                echoOfBurst (controller.getTable(), 90) };
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    int round = 0;

    for (auto _ : state)
    {
        // Every parameter moves (alternating values, so none is suppressed as unchanged).
        const float value = (round & 1) != 0 ? 0.25f : 0.75f;

        for (int h = 0; h < TonvexAudioProcessor::numHostParameters; ++h)
            processor.setParameter (h, value);

        processor.processBlock (audio, midi);
        ports.flush();

        for (const auto& m : echoes[(size_t) (round & 1)])
            service.callback->handleIncomingMidiMessage (nullptr, m);

        ++round;
    }

    reading = false;
    reader.join();
    tap.setEnabled (false);

    // CPU is the whole process: the audio work, both MIDI threads and the monitor's reader,
    // whose own share is given apart (the editor's message thread pays it, not the link).
    state.counters["reader_cpu_us"] = benchmark::Counter (readerSeconds * 1.0e6, benchmark::Counter::kAvgIterations);
    state.SetLabel (monitorOpen ? "monitor open" : "monitor closed");
}

BENCHMARK (MonitorBurstOf882Parameters)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->MeasureProcessCPUTime();
