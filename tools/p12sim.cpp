// The simulated Prophet 12 Module as a program of its own: one JACK client,
// "Prophet 12 Simulator", with a MIDI input and a MIDI output port. Whatever
// reaches its input goes to the simulated instrument, and whatever the
// instrument answers leaves through its output, so the plug-in (or any MIDI
// tool) can talk to it through a real MIDI server.
//
//   p12sim [--paced] [--silent] [--banks FILE] [--log FILE] [--server NAME] [--name NAME] [--commands FILE]
//
// With --commands it also acts as a person at the instrument's panel: it reads
// one command a line (turn a knob, play a note, pick a program, move a
// controller) from the file, or from standard input for "-". It runs until it
// is interrupted or the server goes away.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "device/simulator/InstrumentSimulator.h"
#include "device/midi/JackMidiClient.h"
#include "device/midi/JackMidiInputPort.h"
#include "device/midi/JackMidiOutputPort.h"
#include "device/midi/VirtualMidiService.h"
#include "library/ProgramFileIO.h"

namespace
{
    // Set by the signal handler and polled by main's loop; it is also handed to the CommandReader
    // as its quit flag, so a "quit" command ends the program just as SIGINT or SIGTERM does. It is
    // atomic because the handler, the reader thread and the main thread all touch it.
    std::atomic<bool> interrupted { false };

    // Does nothing but set the flag; main notices it within one 20 ms poll and returns normally,
    // so the bridge and the simulator are torn down by their destructors.
    void interrupt (int) { interrupted = true; }

    // The parsed command line: a non-empty error means it is refused, and main then prints the
    // usage and exits with 2.
    struct Options
    {
        bool paced = false, silent = false, help = false;
        juce::String banks, log, server, commands, error;
        juce::String name { InstrumentSimulator::deviceName };
    };

    // Walks argv from index 1; an option that takes a value consumes the next argument through
    // ++i. "p12sim --log" alone fails hasValue and falls to the error branch as "unknown or
    // incomplete option: --log". Parsing goes on after an error, so a later bad option replaces
    // the message, and a repeated option keeps its last value.
    Options parse (int argc, char** argv)
    {
        Options options;

        for (int i = 1; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            // Checked before argv[++i] is read, so a value is never taken from past the end of
            // argv.
            const bool hasValue = i + 1 < argc;

            if (arg == "--paced")                       options.paced = true;
            else if (arg == "--silent")                 options.silent = true;
            else if (arg == "--help" || arg == "-h")    options.help = true;
            else if (arg == "--banks" && hasValue)      options.banks = argv[++i];
            else if (arg == "--log" && hasValue)        options.log = argv[++i];
            else if (arg == "--server" && hasValue)     options.server = argv[++i];
            else if (arg == "--name" && hasValue)       options.name = argv[++i];
            else if (arg == "--commands" && hasValue)   options.commands = argv[++i];
            else                                        options.error = "unknown or incomplete option: " + arg;
        }

        return options;
    }

    void printUsage()
    {
        std::puts ("usage: p12sim [--paced] [--silent] [--banks FILE] [--log FILE] [--server NAME] [--name NAME] [--commands FILE]\n"
                   "  --paced        send at the pace of a 31250-baud MIDI cable\n"
                   "  --silent       answer no request (edits are still applied)\n"
                   "  --banks FILE   fill the banks from a bank file (.p12b, .syx: every program dump in it)\n"
                   "                 or a library file (.p12l): bank 1 slot 1 onwards, 99 to a bank\n"
                   "  --log FILE     write every message received to FILE, one line of hex each\n"
                   "  --server NAME  use the JACK server of that name instead of the default one\n"
                   "  --name NAME    the JACK client's name (\"Prophet 12 Simulator\" unless given)\n"
                   "  --commands FILE  act as a person at the panel: read commands from FILE, one a line\n"
                   "                 (\"-\" for standard input); each prints \"ok ...\" or \"error: ...\":\n"
                   "      knob INDEX VALUE     turn the knob of program parameter INDEX (0..1023) to VALUE:\n"
                   "                           sends NRPN 99, 98, 6, 38; prints the time it was sent\n"
                   "                           (milliseconds on the system's monotonic clock)\n"
                   "      note NOTE [VELOCITY] play a note (velocity 100 unless given)\n"
                   "      release NOTE         release a note\n"
                   "      program BANK PROGRAM pick a program on the panel (bank 1..8, program 1..99):\n"
                   "                           sends controller 32 and the program change\n"
                   "      cc CONTROLLER VALUE  send a controller\n"
                   "      bend VALUE           send pitch bend (0..16383, 8192 = centre)\n"
                   "      pressure VALUE       send channel pressure\n"
                   "      wait MILLISECONDS    pause before the next command\n"
                   "      quit                 end the program");
    }

    //==============================================================================
    /** The programs of a library file, or of every whole program dump in a bank file, in order. */
    std::vector<ProgramRecord> readPrograms (const juce::File& file, juce::String& error)
    {
        // On a read failure the reader's message is passed on and an empty vector returned; main
        // treats any empty result as failure and prints the error.
        const auto bytes = ProgramFileIO::readFile (file);

        if (! bytes.ok())
        {
            error = bytes.error;
            return {};
        }

        // A library file is parsed whole and its programs returned as they are; its error is
        // copied even when empty, so main prints it only if no programs came back.
        if (ProgramFiles::kindOf (file) == ProgramFiles::Kind::library)
        {
            auto read = ProgramFiles::parseLibraryFile (bytes.data.getData(), bytes.data.getSize());
            error = read.error;
            return read.programs;
        }

        // Every dump counts, not only the first 99 that a bank file holds: a
        // file of all eight banks fills the whole instrument.
        const auto scan = ProgramFiles::scanProgramDumps (bytes.data.getData(), bytes.data.getSize());
        // The scan packs its dumps back to back, programDumpSize bytes each, so dump k's program
        // data starts at k * programDumpSize + programDumpDataOffset; for k = 2 that is two whole
        // dumps plus the offset.
        const auto* dumps = static_cast<const juce::uint8*> (scan.dumps.getData());
        std::vector<ProgramRecord> programs;

        for (int k = 0; k < scan.count; ++k)
            programs.push_back (unpackProgram (dumps + (size_t) k * ProgramFormat::programDumpSize
                                                     + ProgramFormat::programDumpDataOffset));

        // Without this a file with no dumps would leave error empty, and main would report the
        // failure with no reason.
        if (programs.empty())
            error = "The file holds no program dumps.";

        return programs;
    }

    /** Fills the banks from bank 1 slot 1 on, 99 to a bank; the number of programs taken. */
    int fillBanks (InstrumentSimulator& simulator, const std::vector<ProgramRecord>& programs)
    {
        // Programs beyond numBanks * numSlots are dropped without a message; the returned count is
        // what main prints as "Loaded N programs", so the difference shows there.
        const int count = juce::jmin ((int) programs.size(), InstrumentSimulator::numBanks * ProgramFormat::numSlots);

        // Division gives the 0-based bank and the remainder the 0-based slot: with 99 slots to a
        // bank, as the usage text says, k = 100 goes to bank index 1, slot index 1, which is the
        // second program of the second bank.
        for (int k = 0; k < count; ++k)
            simulator.storeProgram (k / ProgramFormat::numSlots, k % ProgramFormat::numSlots, programs[(size_t) k]);

        return count;
    }

    //==============================================================================
    /**
        Carries messages between the JACK ports and the simulator's in-process
        ports. SysEx from the simulator leaves as it arrives: whole when the
        simulator is not paced, and in the pieces a paced cable delivers
        otherwise, as a MIDI interface bridged into JACK would pass them on.
    */
    class Bridge : private juce::MidiInputCallback
    {
    public:
        // Members are built in declaration order, not the order written here: jackReceiver is
        // declared before fromJack, so fromJack receives a reference to an object that already
        // exists. toJack gets no callback because nothing is read from it.
        Bridge (InstrumentSimulator& simulator, VirtualMidiService& service,
                std::shared_ptr<JackMidiClient> jackClient, const juce::File& logFile)
            : client (std::move (jackClient)),
              toJack (client, nullptr),
              toSimulator (service.openOutput (simulator.getOutputIdentifier())),
              fromJack (client, jackReceiver)
        {
            // A default File means no --log was given. An existing log is deleted first so that it
            // holds only this run's messages.
            if (logFile != juce::File())
            {
                logFile.deleteFile();
                jackReceiver.log = logFile.createOutputStream();
            }

            // The receiver's target is set before fromJack starts, and toJack's thread runs before
            // fromSimulator opens, so neither callback can see a null port or an output that is
            // not ready.
            jackReceiver.simulator = toSimulator.get();
            toJack.startBackgroundThread();
            fromSimulator = service.openInput (simulator.getInputIdentifier(), this);
            fromSimulator->start();
            fromJack.start();
        }

        // Both inputs are stopped before any member is destroyed, so no callback runs on a
        // half-destroyed Bridge. The members then go in reverse declaration order, with the client
        // last, after every port.
        ~Bridge() override
        {
            fromJack.stop();
            fromSimulator->stop();
        }

    private:
        /** What arrives from JACK: logged, then handed to the simulator. */
        struct JackReceiver : public juce::MidiInputCallback
        {
            // Called for each message that arrives at the JACK input. The log is written as one
            // uppercase hex line per message and flushed each time, so it is complete up to the
            // last message even if the process is killed.
            void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
            {
                if (log != nullptr)
                {
                    log->writeText (juce::String::toHexString (message.getRawData(), message.getRawDataSize())
                                        .toUpperCase() + "\n", false, false, nullptr);
                    log->flush();
                }

                simulator->sendMessageNow (message);
            }

            // Set by Bridge before fromJack starts and not owned here; it points at Bridge's
            // toSimulator.
            MidiOutputPort* simulator = nullptr;
            // Null when no log file was asked for or when the stream could not be created; either
            // way nothing is logged.
            std::unique_ptr<juce::FileOutputStream> log;
        };

        // A complete message from the simulator. If partial SysEx pieces already went out, only
        // the bytes after sysexSent are sent: a 300-byte dump whose gathered partials reached 200
        // bytes sends bytes 200 to 299 here. Unpaced SysEx has no partials, so sysexSent is 0 and
        // the whole message goes.
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            const auto* data = message.getRawData();
            const int size = message.getRawDataSize();

            if (message.isSysEx() && sysexSent > 0)
                forward (data + sysexSent, size - sysexSent);
            else
                forward (data, size);

            // Reset after every complete message so that the next SysEx is counted from its first
            // byte.
            sysexSent = 0;
        }

        // Each call brings all the SysEx gathered so far, so size only grows: partials of 64 and
        // then 128 bytes send bytes 0 to 63 and then 64 to 127. A call that brings nothing new
        // sends nothing but still records size.
        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double) override
        {
            // The SysEx gathered so far: only what is new goes out.
            if (size > sysexSent)
                forward (data + sysexSent, size - sysexSent);

            sysexSent = size;
        }

        void forward (const juce::uint8* data, int size)
        {
            // A zero-length slice, such as a final message whose bytes all went out as partials,
            // produces no message.
            if (size > 0)
                toJack.sendMessageNow (juce::MidiMessage (data, size));
        }

        std::shared_ptr<JackMidiClient> client;
        JackMidiOutputPort toJack;
        std::unique_ptr<MidiOutputPort> toSimulator;
        std::unique_ptr<MidiInputPort> fromSimulator;
        JackReceiver jackReceiver;
        JackMidiInputPort fromJack;
        // Bytes of the SysEx in progress that have already been forwarded to JACK.
        int sysexSent = 0;
    };

    //==============================================================================
    /** One line of the command language: what it did, or an error starting with "error:". */
    juce::String runCommand (InstrumentSimulator& simulator, const juce::String& line, bool& quit)
    {
        // Splitting on spaces and tabs leaves empty words for runs of blanks; removeEmptyStrings
        // drops them. A blank line returns an empty string, which the reader does not print.
        auto words = juce::StringArray::fromTokens (line, " \t", {});
        words.removeEmptyStrings();

        if (words.isEmpty())
            return {};

        // The command word is matched case-insensitively. Every argument must be digits only, so a
        // sign is refused before the command is looked at: "bend -1" answers that "-1" is not a
        // number.
        const auto command = words[0].toLowerCase();
        std::vector<int> numbers;

        for (int i = 1; i < words.size(); ++i)
        {
            if (! words[i].containsOnly ("0123456789"))
                return "error: \"" + words[i] + "\" is not a number";

            numbers.push_back (words[i].getIntValue());
        }

        // needs takes an inclusive range of argument counts. A command with the wrong count or a
        // value out of range fails every branch and ends in the final error.
        const auto needs = [&] (size_t low, size_t high) { return numbers.size() >= low && numbers.size() <= high; };
        const auto inRange = [] (int v, int low, int high) { return v >= low && v <= high; };

        // The value may span 0..16383, the 14 bits carried by NRPN 6 and 38. The time is taken
        // before turnKnob, so it marks when sending began, printed to three decimals, as in "ok
        // knob 10 64 at 12345.678".
        if (command == "knob" && needs (2, 2) && inRange (numbers[0], 0, 1023) && inRange (numbers[1], 0, 16383))
        {
            const auto sentAt = juce::Time::getMillisecondCounterHiRes();

            if (! simulator.turnKnob (numbers[0], numbers[1]))
                return "error: parameter " + juce::String (numbers[0]) + " has no knob";

            return "ok knob " + juce::String (numbers[0]) + " " + juce::String (numbers[1])
                   + " at " + juce::String (sentAt, 3);
        }

        // A velocity of 0 is refused; without one, 100 is used.
        if (command == "note" && needs (1, 2) && inRange (numbers[0], 0, 127)
            && (numbers.size() == 1 || inRange (numbers[1], 1, 127)))
        {
            simulator.playNote (numbers[0], numbers.size() > 1 ? numbers[1] : 100);
            return "ok note " + juce::String (numbers[0]);
        }

        if (command == "release" && needs (1, 1) && inRange (numbers[0], 0, 127))
        {
            simulator.releaseNote (numbers[0]);
            return "ok release " + juce::String (numbers[0]);
        }

        // Both numbers are 1-based here and 0-based for the simulator: "program 2 5" calls
        // pickProgram (1, 4).
        if (command == "program" && needs (2, 2) && inRange (numbers[0], 1, 8) && inRange (numbers[1], 1, 99))
        {
            simulator.pickProgram (numbers[0] - 1, numbers[1] - 1);
            return "ok program " + juce::String (numbers[0]) + " " + juce::String (numbers[1]);
        }

        if (command == "cc" && needs (2, 2) && inRange (numbers[0], 0, 127) && inRange (numbers[1], 0, 127))
        {
            simulator.sendController (numbers[0], numbers[1]);
            return "ok cc " + juce::String (numbers[0]) + " " + juce::String (numbers[1]);
        }

        if (command == "bend" && needs (1, 1) && inRange (numbers[0], 0, 16383))
        {
            simulator.sendPitchBend (numbers[0]);
            return "ok bend " + juce::String (numbers[0]);
        }

        if (command == "pressure" && needs (1, 1) && inRange (numbers[0], 0, 127))
        {
            simulator.sendChannelPressure (numbers[0]);
            return "ok pressure " + juce::String (numbers[0]);
        }

        // Capped at 600000 ms. It sleeps on the reader thread only, so the bridge keeps carrying
        // messages while the next command waits.
        if (command == "wait" && needs (1, 1) && inRange (numbers[0], 0, 600000))
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (numbers[0]));
            return "ok wait " + juce::String (numbers[0]);
        }

        // Takes no arguments: "quit 1" is an error and does not end the program.
        if (command == "quit" && needs (0, 0))
        {
            quit = true;
            return "ok quit";
        }

        return "error: unknown command or value out of range: " + line.trim();
    }

    /** Reads commands on a thread of its own until the input ends or says quit. */
    class CommandReader
    {
    public:
        // An empty source starts no thread and reads nothing. "-" reads standard input, and any
        // other name is resolved against the working directory. A file that cannot be opened is
        // reported and no thread starts, but the simulator keeps running without commands.
        CommandReader (InstrumentSimulator& s, const juce::String& source, std::atomic<bool>& quitFlag)
            : simulator (s), quit (quitFlag)
        {
            if (source.isEmpty())
                return;

            if (source != "-")
            {
                file = std::make_unique<std::ifstream> (juce::File::getCurrentWorkingDirectory()
                                                            .getChildFile (source).getFullPathName().toStdString());

                if (! file->is_open())
                {
                    std::fprintf (stderr, "p12sim: cannot read commands from %s\n", source.toRawUTF8());
                    return;
                }
            }

            // The thread captures this, so the reader must outlive it; file is settled before the
            // thread starts and is not changed afterwards.
            thread = std::thread ([this] { run (file != nullptr ? *file : std::cin); });
        }

        ~CommandReader()
        {
            // The reader may sit in a read that nothing ends: it is left to the process's end.
            if (thread.joinable())
                thread.detach();
        }

    private:
        void run (std::istream& in)
        {
            std::string line;

            // The flag is checked before each line, so a signal or quit stops reading after the
            // current command. End of input ends only this thread: main keeps running until it is
            // interrupted or the server goes away.
            while (! quit && std::getline (in, line))
            {
                bool wantsQuit = false;
                const auto result = runCommand (simulator, juce::String (line), wantsQuit);

                if (result.isNotEmpty())
                {
                    std::printf ("%s\n", result.toRawUTF8());
                    std::fflush (stdout);
                }

                // quit refers to main's interrupted flag, so this also ends main's loop, which
                // then returns 0.
                if (wantsQuit)
                    quit = true;
            }
        }

        InstrumentSimulator& simulator;
        std::atomic<bool>& quit;
        std::unique_ptr<std::ifstream> file;
        std::thread thread;
    };
}

//==============================================================================
int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);

    // --help wins over an error: it exits with 0 and prints usage, while an error alone exits with
    // 2.
    if (options.help || options.error.isNotEmpty())
    {
        if (options.error.isNotEmpty())
            std::fprintf (stderr, "p12sim: %s\n", options.error.toRawUTF8());

        printUsage();
        return options.help ? 0 : 2;
    }

    // The service is created before the simulator and the bridge, and destroyed after them,
    // because both open ports on it.
    VirtualMidiService service;
    InstrumentSimulator simulator { service };
    // Pacing and silence are set before the banks are filled and before the bridge carries any
    // message.
    simulator.setPaced (options.paced);
    simulator.setSilent (options.silent);

    if (options.banks.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.banks);
        juce::String error;
        const auto programs = readPrograms (file, error);

        // A failed or empty bank file ends the program with 2 before any JACK client is opened.
        if (programs.empty())
        {
            std::fprintf (stderr, "p12sim: %s: %s\n", file.getFullPathName().toRawUTF8(), error.toRawUTF8());
            return 2;
        }

        std::printf ("Loaded %d programs from %s\n", fillBanks (simulator, programs), file.getFullPathName().toRawUTF8());
    }

    // A null client means no server under that name or a client name already taken; the program
    // ends with 1.
    auto client = JackMidiClient::open (JackLibrary::getShared(), { options.name, options.server, true });

    if (client == nullptr)
    {
        std::fprintf (stderr, "p12sim: cannot open the JACK client \"%s\": no JACK server runs%s, "
                              "or a simulator runs already\n",
                      options.name.toRawUTF8(),
                      options.server.isEmpty() ? "" : (" under the name " + options.server).toRawUTF8());
        return 1;
    }

    // An empty File tells the Bridge not to log.
    const juce::File logFile = options.log.isEmpty() ? juce::File()
                                                     : juce::File::getCurrentWorkingDirectory().getChildFile (options.log);
    Bridge bridge (simulator, service, client, logFile);

    // Handlers are installed only after the bridge is running, so an earlier interrupt ends the
    // process in the default way.
    std::signal (SIGINT, interrupt);
    std::signal (SIGTERM, interrupt);

    std::printf ("%s ready: input \"%s\", output \"%s\"\n", options.name.toRawUTF8(),
                 client->getPortName (true).toRawUTF8(), client->getPortName (false).toRawUTF8());
    // Flushed so that a script reading standard output through a pipe sees the ready line at once.
    std::fflush (stdout);

    CommandReader commands (simulator, options.commands, interrupted);

    // Polls every 20 ms; the loop ends on a signal, a quit command, or the loss of the client.
    while (! interrupted && client->isAlive())
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    // Exit code 3 separates losing the server from an ordinary end, which returns 0.
    if (! client->isAlive())
    {
        std::fprintf (stderr, "p12sim: the JACK server went away\n");
        return 3;
    }

    return 0;
}
