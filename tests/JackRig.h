#pragma once

// Helpers for running the simulator program and JACK's own tools as child
// processes, shared by the JACK tests and the JACK benchmark.

#include <juce_core/juce_core.h>
#include <chrono>
#include <functional>
#include <thread>

#include "device/simulator/InstrumentSimulator.h"
#include "device/midi/JackMidiService.h"

namespace JackRig
{
    /** Why a test that needs a JACK server did not run. */
    constexpr const char* noServer =
        "No JACK server runs: start one with `jackd --no-realtime -d dummy` (scripts/test.sh does).";

    /** The simulator's ports as the plug-in lists them: the one it reads from, the one it writes to. */
    inline juce::String simulatorSends()    { return juce::String (InstrumentSimulator::deviceName) + ":MIDI Out"; }
    inline juce::String simulatorReceives() { return juce::String (InstrumentSimulator::deviceName) + ":MIDI In"; }

    /** Stands in for the operating system's MIDI devices, which these machines have none of. */
    struct SystemStandIn : public MidiDeviceService
    {
        juce::Array<juce::MidiDeviceInfo> getInputDevices() override  { return { juce::MidiDeviceInfo ("System MIDI", "sys-in") }; }
        juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return { juce::MidiDeviceInfo ("System MIDI", "sys-out") }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return {}; }
    };

    /** The identifier of a JACK port as the service lists it. */
    inline juce::String jackIdentifier (const juce::String& port)
    {
        return JackMidiService::identifierPrefix + port;
    }

    /** Polls until the condition holds or the time runs out. */
    inline bool waitFor (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }

    /** True when the service lists a device of that name. */
    inline bool lists (MidiDeviceService& service, bool isInput, const juce::String& name)
    {
        for (const auto& device : isInput ? service.getInputDevices() : service.getOutputDevices())
            if (device.name == name)
                return true;

        return false;
    }

    /** A program of the build's tools folder (beside the folder of the running program). */
    inline juce::File tool (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getSiblingFile ("tools").getChildFile (name);
    }

    /** A program on the PATH, or a missing file. */
    inline juce::File onPath (const juce::String& name)
    {
        for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (auto file = juce::File (dir).getChildFile (name); file.existsAsFile())
                return file;

        return {};
    }

    //==============================================================================
    /** A child process that is killed when this goes out of scope. */
    struct ScopedChild
    {
        ~ScopedChild()
        {
            process.kill();
            process.waitForProcessToFinish (5000);
        }

        juce::ChildProcess process;
    };

    //==============================================================================
    /** The simulator program, running while this object lives (killed at the end). */
    class SimulatorProcess
    {
    public:
        /** Starts p12sim with the options and waits until the service lists its ports. */
        SimulatorProcess (JackMidiService& s, const juce::StringArray& options) : service (s)
        {
            auto command = options;
            command.insert (0, tool ("p12sim").getFullPathName());
            running = process.start (command, 0) && waitForPorts (true);
        }

        ~SimulatorProcess() { kill(); }

        /** True once its ports are listed. */
        bool isRunning() const noexcept { return running; }

        /** Kills the program at once and waits until its ports are gone. */
        bool kill()
        {
            if (! running)
                return true;

            running = false;
            process.kill();
            process.waitForProcessToFinish (5000);
            return waitForPorts (false);
        }

        /** The child process. */
        juce::ChildProcess& getProcess() noexcept { return process; }

    private:
        bool waitForPorts (bool present)
        {
            return waitFor ([&] { return lists (service, true, simulatorSends()) == present
                                      && lists (service, false, simulatorReceives()) == present; },
                            10000);
        }

        JackMidiService& service;
        juce::ChildProcess process;
        bool running = false;
    };
}
