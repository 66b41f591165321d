// The command-line file tool, run as a child process on files the plug-in wrote
// and on damaged ones.

#include "DeviceRig.h"
#include "DiffSamples.h"
#include "LibrarySamples.h"
#include "host/TonvexAudioProcessor.h"
#include "library/FileMan.h"
#include "library/PresetBank.h"
#include "library/ProgramFileIO.h"

namespace
{
    using namespace LibrarySamples;

    // Result of one tool run: exitCode stays -1 when the process could not start or did not finish
    // within the wait, and output holds stdout and stderr together.
    struct Run
    {
        int exitCode = -1;
        juce::String output;
    };

    Run runTool (const juce::StringArray& args)
    {
        // TONVEX_TOOLS_DIR is a string-literal macro joined to "/p12tool" at compile time; the
        // test's arguments follow it.
        juce::StringArray command { TONVEX_TOOLS_DIR "/p12tool" };
        command.addArray (args);

        juce::ChildProcess child;
        Run run;

        if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return run;

        // readAllProcessOutput reads until the child closes its output, so the finish wait that
        // follows is a 60-second bound rather than the main wait.
        run.output = child.readAllProcessOutput();
        run.exitCode = child.waitForProcessToFinish (60000) ? (int) child.getExitCode() : -1;
        return run;
    }

    // Each test gets its own data folder and a MIDI service with no devices, and every processor a
    // test builds uses both.
    struct ToolTest : public ::testing::Test
    {
        DeviceRig::ScopedDataFolder folder;
        VirtualMidiService noDevices;

        juce::String path (const juce::String& name) const
        {
            // Absolute path of name inside the per-test folder, used both for the tool's arguments
            // and for reading its files back.
            return folder.path().getChildFile (name).getFullPathName();
        }

        juce::MemoryBlock bytesOf (const juce::String& name) const
        {
            juce::MemoryBlock bytes;
            // The load result is ignored, so a missing file gives an empty block, which then fails
            // the later size or equality checks.
            juce::File (path (name)).loadFileAsData (bytes);
            return bytes;
        }

        /** Saves a bank of a plug-in through the save-bank dialog, as a user would. */
        void saveBankAsUser (Bank_Program& bank, int bankNumber, const juce::String& name)
        {
            FileMan files (juce::File (path (name)).getParentDirectory());
            // The chooser ignores its arguments and returns the requested path, so saveBankFile
            // writes straight to name without a dialog.
            files.setChooser ([this, name] (int, const juce::File&) { return juce::File (path (name)); });
            files.saveBankFile (bank, bankNumber, bank.getName(), nullptr);
        }
    };

    /** The 1171 packed bytes of each dump of a bank file. */
    std::vector<juce::MemoryBlock> payloads (const juce::MemoryBlock& bankFile)
    {
        std::vector<juce::MemoryBlock> result;

        // Steps through the file in whole dumps of programDumpSize and copies packedSize bytes
        // starting programDumpDataOffset into each one. A trailing partial dump is skipped because
        // the loop needs a whole dump past at. Comparing only these payloads ignores bytes outside
        // the packed data, such as the bank numbering the round-trip test mentions.
        for (size_t at = 0; at + ProgramFormat::programDumpSize <= bankFile.getSize(); at += ProgramFormat::programDumpSize)
            result.emplace_back ((const char*) bankFile.getData() + at + ProgramFormat::programDumpDataOffset,
                                 (size_t) ProgramFormat::packedSize);

        return result;
    }
}

//==============================================================================
TEST_F (ToolTest, ABankSavedByThePluginSurvivesALibraryRoundTrip)
{
    TonvexAudioProcessor processor { noDevices, folder.path() };
    // getBank (1) is the second user bank, which is why the variable is named userBank2.
    auto& userBank2 = processor.getController().getBank (1);
    // Slot 33 gets the sample record for 33, so the saved bank carries a program that can be told
    // apart by its slot.
    userBank2.storeSlot (33, sampleRecord (33));
    saveBankAsUser (userBank2, 1, "saved.p12b");

    // Bank to library and back again; each run must exit 0, and its output is printed if it does
    // not.
    const auto toLibrary = runTool ({ "convert", path ("saved.p12b"), path ("lib.p12l") });
    ASSERT_EQ (toLibrary.exitCode, 0) << toLibrary.output;
    const auto back = runTool ({ "convert", path ("lib.p12l"), path ("back.p12b") });
    ASSERT_EQ (back.exitCode, 0) << back.output;

    const auto saved = bytesOf ("saved.p12b");
    const auto returned = bytesOf ("back.p12b");
    // A saved bank must be exactly 99 whole dumps.
    ASSERT_EQ (saved.getSize(), 99u * ProgramFormat::programDumpSize);
    ASSERT_EQ (returned.getSize(), saved.getSize());
    // Payloads are compared rather than whole files, because the plug-in wrote bank 1 while the
    // tool numbers its dumps as bank 0.
    EXPECT_EQ (payloads (returned), payloads (saved));

    // The tool numbers its dumps in bank 0: for the first user bank the whole file is the same.
    saveBankAsUser (processor.getController().getBank (0), 0, "user1.p12b");
    ASSERT_EQ (runTool ({ "convert", path ("user1.p12b"), path ("user1.p12l") }).exitCode, 0);
    ASSERT_EQ (runTool ({ "convert", path ("user1.p12l"), path ("user1again.syx") }).exitCode, 0);
    // Going through the library to .syx must give back the saved bank-0 file byte for byte.
    EXPECT_EQ (bytesOf ("user1again.syx"), bytesOf ("user1.p12b"));
}

TEST_F (ToolTest, ListsEveryProgramWithItsTexts)
{
    auto records = sampleRecords (3);
    // Records 2 and 3 get different arpeggiator and layer-mode bytes: record 2 has arp A on and
    // layer mode 2, record 3 has both arps off and layer mode 0. The checks below expect this to
    // give them different texts.
    records[1][ProgramFormat::arpOnA] = 1;
    records[1][ProgramFormat::layerModeOffset] = 2;
    records[2][ProgramFormat::arpOnA] = records[2][ProgramFormat::arpOnB] = 0;
    records[2][ProgramFormat::layerModeOffset] = 0;
    writeBytes (path ("three.p12l"), ProgramFiles::libraryFileBytes (records));

    const auto run = runTool ({ "list", path ("three.p12l") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // trimEnd drops the trailing newline, so fromLines gives exactly one line per program.
    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    ASSERT_EQ (lines.size(), 3) << run.output;

    for (int k = 0; k < 3; ++k)
    {
        const auto summary = ProgramSummary::of (records[(size_t) k]);
        // Each line must start, after any padding, with its 1-based number, two spaces and the
        // program name from ProgramSummary, and it must contain the category name.
        EXPECT_TRUE (lines[k].trimStart().startsWith (juce::String (k + 1) + "  " + summary.name)) << lines[k];
        EXPECT_TRUE (lines[k].contains (summary.categoryName)) << lines[k];
    }

    // Record 2's line must contain "A | B" and end in "(A)". Record 3's line must contain "NOR"
    // and no "(A)".
    EXPECT_TRUE (lines[1].contains ("A | B")) << lines[1];
    EXPECT_TRUE (lines[1].endsWith ("(A)")) << lines[1];
    EXPECT_TRUE (lines[2].contains ("NOR")) << lines[2];
    EXPECT_FALSE (lines[2].contains ("(A)")) << lines[2];
}

TEST_F (ToolTest, ConvertsToAndFromFxPresetBanks)
{
    writeBytes (path ("all.p12l"), ProgramFiles::libraryFileBytes (sampleRecords (99)));

    const auto toFxb = runTool ({ "convert", path ("all.p12l"), path ("all.fxb") });
    ASSERT_EQ (toFxb.exitCode, 0) << toFxb.output;
    // The size is pinned exactly, so any change to the layout of the FX bank the tool writes fails
    // here.
    EXPECT_EQ (bytesOf ("all.fxb").getSize(), 102430u);

    // The plug-in takes the tool's preset bank, and the tool takes the plug-in's.
    TonvexAudioProcessor processor { noDevices, folder.path() };
    PresetBank presetBank (processor.getController());
    // Loading the tool's FX bank must replace all 99 programs, make the current program
    // sampleRecord (1), and write back out byte for byte the same.
    ASSERT_TRUE (presetBank.loadPresetBankFile (juce::File (path ("all.fxb"))).wasOk());
    EXPECT_EQ (ProgramFiles::recordsOf (processor.getController().getProgramBank()), sampleRecords (99));
    EXPECT_EQ (processor.getController().currentProgramData(), sampleRecord (1));
    EXPECT_EQ (presetBank.presetBankBytes(), bytesOf ("all.fxb"));

    // Program indices start at 0 here while sample records start at 1, so program 8 holds
    // sampleRecord (9).
    processor.setCurrentProgram (8);
    ASSERT_TRUE (presetBank.savePresetFile (juce::File (path ("one.fxp"))).wasOk());
    ASSERT_EQ (runTool ({ "convert", path ("one.fxp"), path ("one.p12p") }).exitCode, 0);
    EXPECT_EQ (ProgramFileIO::readPrograms (juce::File (path ("one.p12p")), ProgramFiles::Kind::program).programs,
               std::vector<ProgramRecord> { sampleRecord (9) });

    ASSERT_EQ (runTool ({ "convert", path ("all.fxb"), path ("again.p12l") }).exitCode, 0);
    // FX bank back to a library must reproduce the original library file exactly.
    EXPECT_EQ (bytesOf ("again.p12l"), bytesOf ("all.p12l"));
}

TEST_F (ToolTest, BanksArePaddedOrRefused)
{
    writeBytes (path ("three.p12l"), ProgramFiles::libraryFileBytes (sampleRecords (3)));
    writeBytes (path ("many.p12l"), ProgramFiles::libraryFileBytes (sampleRecords (150)));

    const auto padded = runTool ({ "convert", path ("three.p12l"), path ("three.p12b") });
    ASSERT_EQ (padded.exitCode, 0) << padded.output;
    // Three programs fill slots 1 to 3, and the tool must report that it padded the rest.
    EXPECT_TRUE (padded.output.contains ("Slots 4 to 99 hold the init program")) << padded.output;

    // SysEx does not carry a record's last two bytes.
    auto expected = sampleRecords (3);
    // resize fills slots 4 to 99 with copies of initProgram. Then bytes 1022 and 1023 of every
    // record, padding included, are zeroed, because they do not come back through SysEx.
    expected.resize (99, initProgram());

    for (auto& r : expected)
        r[1022] = r[1023] = 0;

    EXPECT_EQ (ProgramFileIO::readPrograms (juce::File (path ("three.p12b")), ProgramFiles::Kind::bank).programs, expected);

    struct Case { const char* in; const char* out; const char* message; };
    // Each refusal must exit 1, print its message and leave no output file behind; the .txt case
    // only looks for the phrase "known extension".
    const Case refusals[] = {
        { "many.p12l", "many.p12b", "A bank holds 99 programs; the input holds 150" },
        { "many.p12l", "many.fxb", "A bank holds 99 programs; the input holds 150" },
        { "three.p12l", "three.p12p", "A program file holds one program; the input holds 3" },
        { "three.p12l", "three.fxp", "An FX preset holds one program; the input holds 3" },
        { "three.p12l", "three.txt", "known extension" },
    };

    for (const auto& c : refusals)
    {
        const auto run = runTool ({ "convert", path (c.in), path (c.out) });
        EXPECT_EQ (run.exitCode, 1) << c.out;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_FALSE (juce::File (path (c.out)).exists()) << c.out;
    }
}

TEST_F (ToolTest, CheckSaysWhatIsWrong)
{
    const auto bank = ProgramFiles::bankFileBytes (sampleRecords (99), 0);
    writeBytes (path ("clean.p12b"), bank);

    auto damaged = bank;
    // Dropping 600 bytes leaves the 99th dump incomplete. Inserting 4 junk bytes at the start of
    // dump 6 puts bytes between whole dumps. The tool must then find 98 whole programs.
    damaged.setSize (bank.getSize() - 600);          // the last dump cut short
    damaged.insert ("junk", 4, 5 * ProgramFormat::programDumpSize);
    writeBytes (path ("damaged.p12b"), damaged);

    auto truncatedLibrary = ProgramFiles::libraryFileBytes (sampleRecords (3));
    // The size keeps 13 leading bytes, two whole 1024-byte records and 100 bytes of the third, so
    // the end marker is cut off and 2 programs remain.
    truncatedLibrary.setSize (13 + 2 * 1024 + 100);
    writeBytes (path ("cut.p12l"), truncatedLibrary);

    // Valid library bytes under a .fxp name and under a .txt name must both be refused, one for
    // not being an FX preset and the other for its extension.
    writeBytes (path ("wrong.fxp"), ProgramFiles::libraryFileBytes (sampleRecords (1)));
    writeBytes (path ("notes.txt"), ProgramFiles::libraryFileBytes (sampleRecords (1)));
    juce::File (path ("dir.p12b")).createDirectory();

    struct Case { const char* file; int exitCode; juce::StringArray says; };
    const Case cases[] = {
        { "clean.p12b", 0, { "99 programs, no problems found" } },
        { "damaged.p12b", 1, { "98 programs", "bytes outside the program dumps", "not a whole 1178-byte program dump",
                               "98 program dumps" } },
        { "cut.p12l", 1, { "2 programs", "end marker", "100 bytes after the last whole program" } },
        { "wrong.fxp", 1, { "refused", "not an FX preset" } },
        { "notes.txt", 1, { "refused", "no known extension" } },
        { "dir.p12b", 1, { "refused", "is a folder" } },
        { "missing.p12p", 1, { "refused", "does not exist" } },
    };

    for (const auto& c : cases)
    {
        const auto run = runTool ({ "check", path (c.file) });
        // Every case must give its exit code and contain each listed phrase; a failure prints the
        // file and the full output.
        EXPECT_EQ (run.exitCode, c.exitCode) << c.file << "\n" << run.output;

        for (const auto& text : c.says)
            EXPECT_TRUE (run.output.contains (text)) << c.file << ": no \"" << text << "\" in\n" << run.output;
    }
}

TEST_F (ToolTest, BadArgumentsShowTheUsage)
{
    // Cases: no arguments, list with no file, convert with one path, an unknown command, and check
    // with two files. Each must exit 2 and print the usage.
    const juce::StringArray cases[] = { {}, { "list" }, { "convert", "a.p12l" }, { "frobnicate", "a.p12l" },
                                        { "check", "a", "b" } };

    for (const auto& args : cases)
    {
        const auto run = runTool (args);
        EXPECT_EQ (run.exitCode, 2) << args.joinIntoString (" ");
        EXPECT_TRUE (run.output.contains ("usage: p12tool list FILE")) << run.output;
    }
}

TEST_F (ToolTest, DiffListsTheDifferencesOfTwoProgramsAndSaysSoInItsExitStatus)
{
    writeBytes (path ("pair.p12l"), ProgramFiles::libraryFileBytes ({ DiffSamples::left(), DiffSamples::right() }));
    writeBytes (path ("left.p12p"), ProgramFiles::programFileBytes (DiffSamples::left()));

    // A ":2" suffix selects the second program of a file with several programs, and 1 is the
    // first, as the header line shows.
    const auto different = runTool ({ "diff", path ("left.p12p"), path ("pair.p12l") + ":2" });
    ASSERT_EQ (different.exitCode, 1) << different.output;

    const auto lines = juce::StringArray::fromLines (different.output.trimEnd());
    // One header line plus nine difference lines, matching the "9 differences" count in the
    // header.
    ASSERT_EQ (lines.size(), 10) << different.output;
    EXPECT_EQ (lines[0], "left.p12p:1 \"Round Bass\" -> pair.p12l:2 \"Round Lead\": 9 differences");

    const ParameterTable table;
    // The tool's lines are checked against ProgramDiff::compare's own results for the same pair,
    // in the same order.
    const auto expected = ProgramDiff::compare (DiffSamples::left(), DiffSamples::right(), table);

    for (size_t k = 0; k < expected.size(); ++k)
    {
        const auto line = lines[(int) k + 1].trim();
        EXPECT_TRUE (line.startsWith (expected[k].label)) << line;
        EXPECT_TRUE (line.endsWith (expected[k].left + " -> " + expected[k].right)) << line;
    }

    // Program 1 of pair.p12l is the same left program as left.p12p, so the tool must exit 0 and
    // say they are equal.
    const auto equal = runTool ({ "diff", path ("pair.p12l") + ":1", path ("left.p12p") });
    EXPECT_EQ (equal.exitCode, 0) << equal.output;
    EXPECT_TRUE (equal.output.contains ("are equal")) << equal.output;

    struct Case { juce::String a, b, message; };
    const Case refusals[] = {
        { path ("pair.p12l") + ":3", path ("left.p12p"), "holds 2 programs; there is no program 3" },
        { path ("missing.p12p"), path ("left.p12p"), "missing.p12p" },
    };

    for (const auto& c : refusals)
    {
        const auto run = runTool ({ "diff", c.a, c.b });
        // Unusable arguments exit 2, which keeps them apart from 1 for different programs and 0
        // for equal ones.
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    }
}
