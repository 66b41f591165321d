#pragma once

// The built bundle in JUCE's VST3 hosting with the simulator program behind a
// JACK server, acting as a person at the instrument: shared by the bundle-level
// JACK tests and the latency benchmark. Needs a running JACK server (the
// test script starts one) and the simulator program of the build's tools.

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostBundle.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace HostJackRig
{
    using HostBundle::bundle;
    using HostBundle::loadPlugin;
    const juce::File simulatorProgram { TONVEX_BINARY_DIR "/tools/p12sim" };

    /** The simulator's JACK ports: the one the plug-in reads from, the one it writes to. */
    constexpr const char* simulatorSends = "Prophet 12 Simulator:MIDI Out";
    constexpr const char* simulatorReceives = "Prophet 12 Simulator:MIDI In";

    /** Polls (pumping this thread's messages) until the condition holds or the time runs out. */
    inline bool waitFor (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
                mm->runDispatchLoopUntil (2);
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        return true;
    }

    /** What `jack_lsp` prints, with the options; empty when no server answers. */
    inline juce::String jackList (const juce::String& options = {})
    {
        juce::ChildProcess process;
        juce::StringArray command { "env", "JACK_NO_START_SERVER=1", "jack_lsp" };
        command.addTokens (options, " ", {});

        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return {};

        const auto output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (10000) && process.getExitCode() == 0 ? output : juce::String();
    }

    inline bool jackServerRuns() { return jackList().isNotEmpty(); }

    /** True when the port is connected to a port of another client whose name starts so. */
    inline bool connectedTo (const juce::String& port, const juce::String& clientPrefix)
    {
        const auto lines = juce::StringArray::fromLines (jackList ("-c"));
        bool inPort = false;

        for (const auto& line : lines)
        {
            if (! line.startsWithChar (' '))
                inPort = line.trim() == port;
            else if (inPort && line.trim().startsWith (clientPrefix))
                return true;
        }

        return false;
    }

    //==============================================================================
    /** The simulator program, taking commands on its standard input as a person would act. */
    class PersonAtTheInstrument
    {
    public:
        /** Starts the program; with a log file, it writes every message it receives there. */
        explicit PersonAtTheInstrument (const juce::File& log = {})
        {
            int fds[2];

            if (pipe (fds) != 0)
                return;

            output.getFile().create();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, fds[0], 0);
            posix_spawn_file_actions_addclose (&actions, fds[1]);
            posix_spawn_file_actions_addopen (&actions, 1, output.getFile().getFullPathName().toRawUTF8(),
                                              O_WRONLY | O_TRUNC, 0644);

            std::string path = simulatorProgram.getFullPathName().toStdString();
            std::string commandsOption ("--commands"), fromStdin ("-"), logOption ("--log"),
                        logPath (log.getFullPathName().toStdString());
            char* argv[] = { path.data(), commandsOption.data(), fromStdin.data(),
                             log == juce::File() ? nullptr : logOption.data(), logPath.data(), nullptr };

            if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
            close (fds[0]);
            commands = fds[1];

            ready = pid > 0 && waitFor ([this] { return outputText().contains (" ready: "); }, 10000);
        }

        ~PersonAtTheInstrument()
        {
            if (commands >= 0)
            {
                say ("quit");
                close (commands);
            }

            if (pid > 0)
            {
                if (! waitFor ([this] { return waitpid (pid, nullptr, WNOHANG) == pid; }, 5000))
                {
                    kill (pid, SIGKILL);
                    waitpid (pid, nullptr, 0);
                }
            }
        }

        /** True once the program runs and its ports are up. */
        bool isReady() const noexcept { return ready; }

        /** Sends one command line; the program answers "ok ..." or "error: ..." on its output. */
        bool say (const juce::String& line)
        {
            const auto text = (line + "\n").toStdString();
            return commands >= 0 && write (commands, text.data(), text.size()) == (ssize_t) text.size();
        }

        /** Sends a command and waits for its answer: the answer line, or empty after the time-out. */
        juce::String ask (const juce::String& line, int timeoutMs = 5000)
        {
            const auto answersBefore = answers().size();

            if (! say (line))
                return {};

            juce::String answer;
            waitFor ([&] { const auto all = answers(); if (all.size() > answersBefore) answer = all[answersBefore]; return answer.isNotEmpty(); },
                     timeoutMs);
            return answer;
        }

        /** Turns a knob; the time the program sent its NRPN (monotonic clock, ms), or a negative number. */
        double turnKnob (int parameter, int value)
        {
            const auto answer = ask ("knob " + juce::String (parameter) + " " + juce::String (value));
            return answer.startsWith ("ok knob") ? answer.fromLastOccurrenceOf (" at ", false, false).getDoubleValue() : -1.0;
        }

        /** Everything the program printed so far. */
        juce::String outputText() const { return output.getFile().loadFileAsString(); }

    private:
        juce::StringArray answers() const
        {
            juce::StringArray result;

            for (const auto& line : juce::StringArray::fromLines (outputText()))
                if (line.startsWith ("ok ") || line.startsWith ("error:"))
                    result.add (line);

            return result;
        }

        juce::TemporaryFile output { ".txt" };
        pid_t pid = -1;
        int commands = -1;
        bool ready = false;
    };

    //==============================================================================
    /** Writes the plug-in's port file so that it opens the simulator's ports at start. */
    inline bool rememberSimulatorPorts()
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Merrowfold").getChildFile ("pro12plports.dat");
        const juce::String content = juce::String (simulatorSends) + "\x0F" + simulatorReceives + "\x10" "NONE\x11" "0\x12";
        return file.getParentDirectory().createDirectory() && file.replaceWithText (content);
    }

    //==============================================================================
    /** Calls processBlock every period on a thread of its own, as a host's audio thread does. */
    class AudioThread
    {
    public:
        explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

        ~AudioThread()
        {
            quit = true;
            thread.join();
        }

        std::thread::id getId() const { return thread.get_id(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;
            auto next = std::chrono::steady_clock::now();

            while (! quit)
            {
                midi.clear();
                plugin.processBlock (audio, midi);
                next += std::chrono::microseconds (512 * 1000000 / 48000);
                std::this_thread::sleep_until (next);
            }
        }

        juce::AudioPluginInstance& plugin;
        std::atomic<bool> quit { false };
        std::thread thread;
    };

    //==============================================================================
    /** What the host heard from one parameter: values and gestures, in order, with their times. */
    class ParameterLog : private juce::AudioProcessorParameter::Listener
    {
    public:
        struct Entry { enum Kind { begin, change, end } kind; float value; double timeMs; std::thread::id thread; };

        explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~ParameterLog() override { parameter.removeListener (this); }

        std::vector<Entry> entries() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return log;
        }

        void clear()
        {
            const std::lock_guard<std::mutex> guard (lock);
            log.clear();
        }

        /** The time the host first heard a value within half a step of the target, or negative. */
        double timeOfValue (float target, float tolerance) const
        {
            for (const auto& e : entries())
                if (e.kind == Entry::change && std::abs (e.value - target) <= tolerance)
                    return e.timeMs;

            return -1.0;
        }

    private:
        void parameterValueChanged (int, float newValue) override  { add ({ Entry::change, newValue, now(), std::this_thread::get_id() }); }
        void parameterGestureChanged (int, bool starting) override { add ({ starting ? Entry::begin : Entry::end, 0.0f, now(), std::this_thread::get_id() }); }
        static double now()                                                   { return juce::Time::getMillisecondCounterHiRes(); }

        void add (Entry e)
        {
            const std::lock_guard<std::mutex> guard (lock);
            log.push_back (e);
        }

        juce::AudioProcessorParameter& parameter;
        mutable std::mutex lock;
        std::vector<Entry> log;
    };
}
