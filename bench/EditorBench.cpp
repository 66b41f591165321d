#include <benchmark/benchmark.h>
#include "bench/BenchGoal.h"

#include "device/midi/MidiDeviceService.h"
#include "device/midi/MidiOutputPort.h"
#include "device/storage/DataFolder.h"
#include "device/storage/PortFile.h"
#include "editor/GroupImageCache.h"
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"

// The editor: opening it (against JUCE's generic editor for the same processor;
// again, and as the first editor of a process), the refresh and repaint that
// follow every program change, and a knob swept with the mouse: the CPU time per
// drag event and the time from the mouse event to the NRPN bytes handed to the
// output port.

namespace
{
    struct FixedDisplay
    {
        FixedDisplay()  { MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 }); }
        ~FixedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    juce::Image firstPaint (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }

    //==============================================================================
    /** An output device whose port notes when it is handed an NRPN data byte. */
    struct TimingService : public MidiDeviceService
    {
        struct Port : public MidiOutputPort
        {
            explicit Port (TimingService& o) : owner (o) {}

            void sendMessageNow (const juce::MidiMessage& m) override { note (m); }
            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override
            {
                for (const auto meta : buffer)
                    note (meta.getMessage());
            }
            void clearAllPendingMessages() override {}
            void startBackgroundThread() override {}
            void stopBackgroundThread() override {}

            void note (const juce::MidiMessage& m)
            {
                if (m.isControllerOfType (38))
                {
                    owner.lastHandoffMs = juce::Time::getMillisecondCounterHiRes();
                    ++owner.handoffs;
                }
            }

            TimingService& owner;
        };

        juce::Array<juce::MidiDeviceInfo> getInputDevices() override  { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return { juce::MidiDeviceInfo ("Timing", "timing-1") }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<Port> (*this); }

        std::atomic<double> lastHandoffMs { 0.0 };
        std::atomic<int> handoffs { 0 };
    };

    /** A data folder of its own whose port file names the timing port as the output. */
    struct TimingRig
    {
        TimingRig()
        {
            folder.getFile().createDirectory();
            PortFile file;
            file.settings.set (0, "NONE");
            file.settings.set (1, "Timing");
            file.sync (DataFolder::file (PortFile::fileName, folder.getFile()), true);
        }

        ~TimingRig()
        {
            folder.getFile().deleteRecursively();
        }

        juce::TemporaryFile folder;
        TimingService service;
    };

    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> at, juce::Point<int> down)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, juce::Time::getCurrentTime(),
                                 down.toFloat(), juce::Time::getCurrentTime(), 1, at != down);
    }
}

//==============================================================================
static void openEditor (benchmark::State& state)
{
    FixedDisplay display;
    TonvexAudioProcessor processor;

    for (auto _ : state)
    {
        MainComp main (processor);
        benchmark::DoNotOptimize (firstPaint (main).getPixelAt (60, 20));
    }

    // The ratio to the generic editor is judged where both open alternately in one benchmark
    // (openEditorAgainstGenericEditor): two benchmarks run a minute apart see different machines.
    BenchGoal::set (state, "time <= 150 ms");
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);

// The first editor of a process: no group starts from the picture an editor before it drew.
static void openEditorFirstInProcess (benchmark::State& state)
{
    FixedDisplay display;
    TonvexAudioProcessor processor;

    for (auto _ : state)
    {
        GroupImageCache::forgetKeptImages();
        MainComp main (processor);
        benchmark::DoNotOptimize (firstPaint (main).getPixelAt (60, 20));
    }
}
BENCHMARK (openEditorFirstInProcess)->Unit (benchmark::kMillisecond);

static void openGenericEditor (benchmark::State& state)
{
    TonvexAudioProcessor processor;

    for (auto _ : state)
    {
        juce::GenericAudioProcessorEditor editor (processor);
        editor.setSize (1200, 730);
        benchmark::DoNotOptimize (firstPaint (editor).getPixelAt (60, 20));
    }
}
BENCHMARK (openGenericEditor)->Unit (benchmark::kMillisecond);

namespace
{
    /** The editor with two factory programs taken in turn, so that the controls show a
        different value at every refresh. */
    struct ProgramSwap
    {
        /** Makes the other program current and sends the refresh event. */
        void next()
        {
            processor.getController().getProgramBank().setCurrent (programs[program++ & 1]);
            main.handleDeviceEvent (DeviceEvent::refresh());
        }

        FixedDisplay display;
        TonvexAudioProcessor processor;
        MainComp main { processor };
        const ProgramRecord programs[2] { processor.getController().getBank (4).slotRecord (0),
                                          processor.getController().getBank (4).slotRecord (1) };
        int program = 0;
    };
}

static void refreshAfterProgramChange (benchmark::State& state)
{
    ProgramSwap swap;

    for (auto _ : state)
        swap.next();

    BenchGoal::set (state, "time <= 5 ms");
}
BENCHMARK (refreshAfterProgramChange)->Unit (benchmark::kMicrosecond);

namespace
{
    /** Collects what a component asks to have repainted, as its window would, and paints
        just that into an image of the component's size, as the window's next paint would. */
    struct RepaintedArea
    {
        /** Hears the component's repaint requests (the component owns it). */
        struct Listener : public juce::CachedComponentImage
        {
            Listener (juce::Component& c, juce::RectangleList<int>& a) : component (c), area (a) {}

            bool invalidateAll() override                            { area.add (component.getLocalBounds()); return false; }
            bool invalidate (const juce::Rectangle<int>& r) override { area.add (r); return false; }
            void paint (juce::Graphics&) override {}
            void releaseResources() override {}

            juce::Component& component;
            juce::RectangleList<int>& area;
        };

        explicit RepaintedArea (juce::Component& c)
            : component (c), image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true)
        {
            component.setCachedComponentImage (new Listener (component, area));
        }

        ~RepaintedArea() { component.setCachedComponentImage (nullptr); }

        /** Paints the area asked for since the last call; false when nothing was asked. */
        bool paintAskedArea()
        {
            if (area.isEmpty())
                return false;

            juce::Graphics g (image);
            g.reduceClipRegion (area);
            component.paintEntireComponent (g, true);
            area.clear();
            return true;
        }

        juce::Component& component;
        juce::Image image;
        juce::RectangleList<int> area;
    };
}

// A program change as the person sees it: the refresh, then the window's paint of what
// the refresh asked to have repainted on the page in view.
static void refreshAndRepaintPage (benchmark::State& state)
{
    ProgramSwap swap;
    RepaintedArea window (swap.main.getEditorPanel());
    swap.next();
    window.paintAskedArea();

    for (auto _ : state)
    {
        swap.next();
        benchmark::DoNotOptimize (window.paintAskedArea());
    }

    BenchGoal::set (state, "time <= 2 ms");
}
BENCHMARK (refreshAndRepaintPage)->Unit (benchmark::kMillisecond);

static void knobSweepAt60EventsPerSecond (benchmark::State& state)
{
    FixedDisplay display;
    TimingRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.getFile() };
    MainComp main (processor);
    auto& knob = *main.getEditorPanel().getGroup (0, 1).findControl (8);
    const auto at = knob.hotSpot();
    double latencySum = 0.0, latencyMax = 0.0;
    int measured = 0, events = 0;

    for (auto _ : state)
    {
        // One second: 60 drag events, up across the range and back.
        knob.mouseDown (mouseAt (knob, at, at));

        for (int i = 0; i < 60; ++i)
        {
            const int dy = i < 30 ? -4 * i : -4 * (60 - i);
            const int before = rig.service.handoffs;
            const double start = juce::Time::getMillisecondCounterHiRes();
            knob.mouseDrag (mouseAt (knob, at + juce::Point<int> (0, dy), at));
            ++events;

            state.PauseTiming();
            while (rig.service.handoffs == before && juce::Time::getMillisecondCounterHiRes() - start < 50.0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

            if (rig.service.handoffs != before)
            {
                const double latency = rig.service.lastHandoffMs - start;
                latencySum += latency;
                latencyMax = juce::jmax (latencyMax, latency);
                ++measured;
            }

            // The rest of the frame, with the echoes shown as the editor would.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (0, (int) (start + 1000.0 / 60.0 - juce::Time::getMillisecondCounterHiRes())));
            state.ResumeTiming();
        }

        knob.mouseUp (mouseAt (knob, at, at));
    }

    state.counters["events"] = events;
    state.counters["cpu_us_per_event"] = benchmark::Counter ((double) events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["to_port_ms_mean"] = measured > 0 ? latencySum / measured : -1.0;
    state.counters["to_port_ms_max"] = latencyMax;
    BenchGoal::set (state, "to_port_ms_max <= 2");
}
BENCHMARK (knobSweepAt60EventsPerSecond)->Unit (benchmark::kMillisecond)->Iterations (3);

// The editor's opening measured against JUCE's generic editor for the same processor in
// the same run, alternating, so that the ratio holds whatever else the machine does.
static void openEditorAgainstGenericEditor (benchmark::State& state)
{
    FixedDisplay display;
    TonvexAudioProcessor processor;
    double ours = 0.0, generic = 0.0;

    for (auto _ : state)
    {
        auto start = juce::Time::getMillisecondCounterHiRes();
        {
            MainComp main (processor);
            benchmark::DoNotOptimize (firstPaint (main).getPixelAt (60, 20));
        }
        ours += juce::Time::getMillisecondCounterHiRes() - start;

        start = juce::Time::getMillisecondCounterHiRes();
        {
            juce::GenericAudioProcessorEditor editor (processor);
            editor.setSize (1200, 730);
            benchmark::DoNotOptimize (firstPaint (editor).getPixelAt (60, 20));
        }
        generic += juce::Time::getMillisecondCounterHiRes() - start;
    }

    const auto n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["generic_ms"] = generic / n;
    state.counters["ratio"] = generic > 0.0 ? ours / generic : 0.0;
    BenchGoal::set (state, "ratio <= 1.0");
}
BENCHMARK (openEditorAgainstGenericEditor)->Unit (benchmark::kMillisecond);

// An undo from the EDIT menu or Ctrl+Z to the NRPN bytes handed to the output port: the
// knob is edited once, then each iteration undoes and redoes that step.
static void undoToPort (benchmark::State& state)
{
    FixedDisplay display;
    TimingRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.getFile() };
    MainComp main (processor);
    const int index = 85;
    processor.applyEdit ({ ProgramEdit::Origin::editor, index, (processor.getController().getValue (index) + 20) % 160 });
    double worst = 0.0, sum = 0.0;
    int measured = 0;

    for (auto _ : state)
    {
        for (const bool back : { true, false })
        {
            const int before = rig.service.handoffs;
            const double start = juce::Time::getMillisecondCounterHiRes();

            if (back)
                main.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
            else
                main.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));

            while (rig.service.handoffs == before && juce::Time::getMillisecondCounterHiRes() - start < 50.0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

            if (rig.service.handoffs != before)
            {
                const double latency = rig.service.lastHandoffMs - start;
                worst = juce::jmax (worst, latency);
                sum += latency;
                ++measured;
            }
        }
    }

    state.counters["to_port_ms_mean"] = measured > 0 ? sum / measured : -1.0;
    state.counters["to_port_ms_max"] = worst;
    state.counters["measured"] = measured;
    BenchGoal::set (state, "to_port_ms_max <= 2");
}
BENCHMARK (undoToPort)->Unit (benchmark::kMicrosecond)->Iterations (90);
