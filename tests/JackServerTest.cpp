// A JACK server that goes away, and the calls into libjack that can block:
// clients are opened and closed on a thread of their own, never on the message
// thread, and a client whose server died is closed once.

#include "DeviceRig.h"
#include "JackRig.h"
#include "MidiRecorder.h"
#include "device/midi/JackMidiInputPort.h"

#include <cstdarg>
#include <fcntl.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace DeviceRig;
using Bytes = std::vector<juce::uint8>;
using JackRig::SystemStandIn;
using JackRig::jackIdentifier;

namespace
{
    juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;

        for (const auto& device : devices)
            names.add (device.name);

        return names;
    }

    //==============================================================================
    /** The JACK library with its client opening and closing watched: which thread
        called them, how often each client was closed, and a close that can be
        held inside the library as a close waiting on libjack's own threads is. */
    struct WatchedJack
    {
        static WatchedJack& get()
        {
            // Never destroyed: the keeper may still close a client through it at the end.
            static auto* watched = new WatchedJack();
            return *watched;
        }

        JackLibrary library;
        decltype (&::jack_client_open) realOpen = nullptr;
        decltype (&::jack_client_close) realClose = nullptr;

        std::mutex lock;
        std::condition_variable released;
        bool holdingCloses = false;
        std::vector<std::thread::id> callers;
        std::set<jack_client_t*> openClients;
        bool closedTwice = false;

        void noteCaller()
        {
            const std::lock_guard<std::mutex> guard (lock);
            callers.push_back (std::this_thread::get_id());
        }

        /** True when no open or close ran on the given thread. */
        bool noCallOn (std::thread::id thread)
        {
            const std::lock_guard<std::mutex> guard (lock);
            return std::find (callers.begin(), callers.end(), thread) == callers.end() && ! callers.empty();
        }

        /** True when no client was closed that was not open. */
        bool closedAtMostOnce()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return ! closedTwice;
        }

        jack_client_t* noteOpened (jack_client_t* client)
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (client != nullptr)
                openClients.insert (client);

            return client;
        }

        void holdCloses (bool hold)
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                holdingCloses = hold;
            }

            released.notify_all();
        }

    private:
        WatchedJack()
        {
            realOpen = library.clientOpen;
            realClose = library.clientClose;

            if (library.isLoaded())
            {
                library.clientOpen = open;
                library.clientClose = close;
            }
        }

        static jack_client_t* open (const char* name, jack_options_t options, jack_status_t* status, ...)
        {
            auto& self = get();
            self.noteCaller();

            if ((options & JackServerName) == 0)
                return self.noteOpened (self.realOpen (name, options, status));

            va_list args;
            va_start (args, status);
            const char* server = va_arg (args, const char*);
            va_end (args);
            return self.noteOpened (self.realOpen (name, options, status, server));
        }

        static int close (jack_client_t* client)
        {
            auto& self = get();
            self.noteCaller();

            {
                std::unique_lock<std::mutex> guard (self.lock);
                self.closedTwice |= self.openClients.erase (client) == 0;
                self.released.wait (guard, [&] { return ! self.holdingCloses; });
            }

            return self.realClose (client);
        }
    };
}

//==============================================================================
namespace
{
    /** A JACK server of the test's own, so that it can be taken away. */
    class PrivateServer
    {
    public:
        PrivateServer (const juce::File& jackd, const juce::String& serverName) : name (serverName)
        {
            const juce::String args[] = { jackd.getFullPathName(), "-n", name, "-R",
                                          "-d", "dummy", "-r", "48000", "-p", "256" };
            std::vector<char*> argv;

            for (auto& a : args)
                argv.push_back (const_cast<char*> (a.toRawUTF8()));

            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

            if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                pid = 0;

            posix_spawn_file_actions_destroy (&actions);
        }

        ~PrivateServer()
        {
            stop();

            // The server leaves the semaphores of clients that were still
            // connected when it stopped; this server's name is the test's own.
            for (const auto& file : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false,
                                                                            "jack*_" + name + "_*"))
                file.deleteFile();
        }

        bool isStarted() const noexcept { return pid != 0; }

        /** Stops the server as its user would, and waits for it to end. */
        void stop()
        {
            if (pid == 0)
                return;

            ::kill (pid, SIGTERM);
            int status = 0;
            waitpid (pid, &status, 0);
            pid = 0;
        }

    private:
        const juce::String name;
        pid_t pid = 0;
    };
}

namespace
{
    /** What went wrong in a scenario that cannot use the test's assertions. */
    struct Problems
    {
        bool check (bool ok, const char* what)
        {
            if (! ok)
                text << what << "\n";

            return ok;
        }

        juce::String text;
    };

    /** The plug-in on a private server that stops under it; returns what went wrong. */
    juce::String runServerGoingAway (const juce::File& jackd)
    {
        Problems problems;
        // One fixed name, so that a registration left by a killed run is reclaimed.
        const auto name = juce::SystemStats::getEnvironmentVariable ("JACK_DEFAULT_SERVER", "tonvex-test") + "-gone";
        PrivateServer server (jackd, name);

        ScopedDataFolder folder;
        folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
        SystemStandIn system;
        auto& watched = WatchedJack::get();
        JackMidiService service (&system, watched.library, name);

        if (! problems.check (JackRig::waitFor ([&] { return service.isServerRunning(); }, 10000), "the private server did not start"))
            return problems.text;

        JackRig::SimulatorProcess simulator (service, { "--server", name });

        if (! problems.check (simulator.isRunning(), "the simulator did not start"))
            return problems.text;

        {
            MidiCntrState controller { service, folder.path() };
            EventLog events (controller);
            controller.requestGlobals();
            problems.check (events.waitFor (DeviceEvent::online(), 10000), "not on-line before the server stopped");

            MidiRecorder recorder;
            auto input = service.openInput (jackIdentifier (JackRig::simulatorSends()), &recorder);
            problems.check (input != nullptr, "a second input did not open");

            // Someone keeps asking whether the server runs, as the MIDI page does, while it stops.
            std::atomic<bool> probing { true };
            std::thread probe ([&]
            {
                while (probing)
                {
                    service.isServerRunning();
                    service.getInputDevices();
                }
            });

            server.stop();

            problems.check (JackRig::waitFor ([&] { return ! service.isServerRunning(); }, 10000), "the server is still taken for running");
            problems.check (input == nullptr || ! dynamic_cast<JackMidiInputPort&> (*input).isUsable(), "the input is still usable");
            problems.check (namesOf (service.getInputDevices()) == juce::StringArray ("System MIDI"), "JACK inputs are still listed");
            problems.check (namesOf (service.getOutputDevices()) == juce::StringArray ("System MIDI"), "JACK outputs are still listed");

            // The plug-in carries on: sends go nowhere and the probe stays off-line.
            events.codes.clear();
            controller.sendParameterNrpn (96, 99, 0);
            controller.getPorts().sendSysEx (juce::MemoryBlock (Bytes (600, 0x10).data(), 600));
            controller.requestGlobals();
            problems.check (! events.waitFor (DeviceEvent::online(), 300), "on-line without a server");

            // The simulator program notices too and ends by itself.
            problems.check (simulator.getProcess().waitForProcessToFinish (10000), "the simulator program did not end");

            probing = false;
            probe.join();

            // Ports chosen again find nothing, and nothing waits for the dead client.
            controller.selectInputPort (1);
            controller.selectOutputPort (1);
            problems.check (! controller.getPorts().isOpen (true), "an input opened without a server");
        }

        problems.check (watched.noCallOn (std::this_thread::get_id()), "a client was opened or closed on the message thread");
        problems.check (watched.closedAtMostOnce(), "a client was closed twice");
        return problems.text;
    }
}

TEST (JackServer, AServerThatGoesAwayClosesThePortsCleanly)
{
    const auto jackd = JackRig::onPath ("jackd");
    if (! jackd.existsAsFile())
        GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";

    // libjack serves one server per process: a client of the default server
    // left open by an earlier test would drag this one onto it. The scenario
    // runs in a fresh run of this program, and reports on stderr.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({
                     const auto problems = runServerGoingAway (jackd);
                     std::fputs (problems.toRawUTF8(), stderr);
                     std::_Exit (problems.isEmpty() ? 0 : 1);
                 },
                 ::testing::ExitedWithCode (0), "");
}


TEST (JackServer, NoClientIsOpenedOrClosedOnTheMessageThreadAndACloseStuckInLibjackHoldsNothingUp)
{
    auto& watched = WatchedJack::get();
    SystemStandIn system;
    auto first = std::make_unique<JackMidiService> (&system, watched.library);

    if (! first->isServerRunning())
        GTEST_SKIP() << JackRig::noServer;

    // A client that is closed hangs inside libjack, as one whose server died can.
    watched.holdCloses (true);
    first.reset();

    // Meanwhile the plug-in starts another instance, lists and chooses ports and
    // asks for the server, all on the message thread.
    ScopedDataFolder folder;
    folder.write (PortFile::fileName, portFileBytes (JackRig::simulatorSends(), JackRig::simulatorReceives()));
    JackMidiService second (&system, watched.library);
    {
        MidiCntrState controller { second, folder.path() };
        EXPECT_EQ (namesOf (second.getInputDevices()), juce::StringArray ("System MIDI"));
        controller.selectInputPort (1);
        controller.selectOutputPort (1);
        controller.requestGlobals();
        EXPECT_FALSE (second.isServerRunning());
    }

    // Once libjack lets go, the new instance finds the server by itself.
    watched.holdCloses (false);
    EXPECT_TRUE (JackRig::waitFor ([&] { return second.isServerRunning(); }, 10000));
    EXPECT_TRUE (watched.noCallOn (std::this_thread::get_id()));
    EXPECT_TRUE (watched.closedAtMostOnce());
}
