// The plug-in preset bank: its files are the host's state chunks, so every
// operation is checked against the processor's own state operations (and across
// two plug-ins, as when a file travels from one project to another).

#include "DeviceRig.h"
#include "LibrarySamples.h"
#include "host/TonvexAudioProcessor.h"
#include "device/storage/BankStore.h"
#include "library/PresetBank.h"

namespace
{
    using namespace LibrarySamples;

    // Fixture members initialise in declaration order: the processor needs the folder and the MIDI
    // service, the controller and entries are references into that processor, and the preset bank
    // is built on that controller. Reordering them would hand a member an object that does not
    // exist yet.
    struct PresetBankTest : public ::testing::Test
    {
        DeviceRig::ScopedDataFolder folder;
        VirtualMidiService noDevices;
        TonvexAudioProcessor processor { noDevices, folder.path() };
        MidiCntrState& controller = processor.getController();
        Bank_Program& entries = controller.getProgramBank();
        PresetBank presetBank { controller };

        // Each test writes its files into its own scoped data folder, so names such as "bank.fxb"
        // never meet across tests.
        juce::File file (const juce::String& name) const    { return folder.path().getChildFile (name); }

        // The entries are compared as whole record lists, so a change to any of the 99 slots fails
        // a comparison.
        std::vector<ProgramRecord> allEntries() const        { return ProgramFiles::recordsOf (entries); }
    };

    /** A second plug-in, as in another project, that writes the files the first one loads. */
    struct OtherPlugin
    {
        // This plug-in has its own data folder, so its state shares nothing with the fixture's
        // plug-in except the files the test hands across.
        DeviceRig::ScopedDataFolder folder;
        VirtualMidiService noDevices;
        TonvexAudioProcessor processor { noDevices, folder.path() };
        PresetBank presetBank { processor.getController() };

        OtherPlugin()
        {
            // Entry e holds sampleRecord (1000 + e), e.g. entry 40 holds sampleRecord (1040). This
            // way any record the fixture loads can be traced back to this plug-in and its slot.
            for (int e = 0; e < 99; ++e)
                processor.getController().getProgramBank().storeSlot (e, sampleRecord (1000 + e));
        }
    };
}

//==============================================================================
TEST_F (PresetBankTest, AFreshPluginSavesEntryZeroAndAPresetBankOfTheFullChunkSize)
{
    // A fresh plug-in starts with no preset index; building the save menu is what sets it to 0, as
    // checked below.
    ASSERT_EQ (controller.presetIndex.load(), -1);

    // Two items are expected: one for the single preset, named after entry 0, and one for the
    // whole bank.
    const auto menu = presetBank.saveMenu();
    ASSERT_EQ (menu.size(), 2u);
    EXPECT_EQ (menu[0].id, PresetBank::savePresetItem);
    EXPECT_EQ (menu[0].text, "Save " + entries.slotName (0) + "  Preset as");
    EXPECT_EQ (menu[1].text, "Save Preset Bank as");
    EXPECT_EQ (controller.presetIndex.load(), 0);
    EXPECT_EQ (presetBank.suggestedFileName (PresetBank::savePresetItem), entries.slotName (0) + " ");
    EXPECT_EQ (presetBank.suggestedFileName (PresetBank::savePresetBankItem), "Prophet 12 Preset Bank");

    const auto target = file ("bank.fxb");
    ASSERT_TRUE (presetBank.runSaveChoice (PresetBank::savePresetBankItem, target).wasOk());

    juce::MemoryBlock written, chunk;
    target.loadFileAsData (written);
    processor.getStateInformation (chunk);
    // 102430 bytes = a 29-byte header + 99 entries × 1024 + the 1024-byte current program + 1
    // index byte. The last byte is the preset index, 0 here.
    EXPECT_EQ (written.getSize(), 102430u);
    EXPECT_EQ ((int) written[102429], 0);

    // The host's state is the same chunk with the bypass switch behind it.
    ASSERT_GT (chunk.getSize(), written.getSize());
    // Cutting the host chunk to the file's length drops the bypass part behind it. What remains
    // must equal the file byte for byte.
    chunk.setSize (written.getSize());
    EXPECT_EQ (written, chunk);
}

TEST_F (PresetBankTest, PresetFilesTravelBetweenPlugins)
{
    OtherPlugin other;
    // The other plug-in's program 40 holds sampleRecord (1040), so that record is what the files
    // carry as the current sound.
    other.processor.setCurrentProgram (40);
    const auto presetFile = file ("lead.fxp");
    const auto bankFile = file ("all.fxb");
    ASSERT_TRUE (other.presetBank.savePresetFile (presetFile).wasOk());
    ASSERT_TRUE (other.presetBank.savePresetBankFile (bankFile).wasOk());
    // 1057 bytes = a 33-byte header + one 1024-byte record.
    EXPECT_EQ (presetFile.getSize(), 1057);

    processor.setCurrentProgram (5);
    // The log starts just before the load, so a refresh event it sees comes from the load.
    DeviceRig::EventLog bankEvents (controller);
    int hostProgramsChanged = 0;
    presetBank.onHostProgramsChanged = [&] { ++hostProgramsChanged; };

    // A preset bank is a whole project's state: the entries, the sound and the host's program.
    ASSERT_TRUE (presetBank.runLoadChoice (PresetBank::presetBankItem, bankFile).wasOk());
    // All 99 entries, the current sound and the host program 40 arrive from the other plug-in's
    // bank file.
    EXPECT_EQ (allEntries(), ProgramFiles::recordsOf (other.processor.getController().getProgramBank()));
    EXPECT_EQ (controller.currentProgramData(), sampleRecord (1040));
    EXPECT_EQ (processor.getCurrentProgram(), 40);
    EXPECT_TRUE (bankEvents.contains (DeviceEvent::refresh()));
    EXPECT_EQ (hostProgramsChanged, 1);
    // The host program is set back to 5 so the single-preset load below starts from a known
    // program.
    processor.setCurrentProgram (5);

    // A single preset replaces entry 5 and the current program; the host's program stays 5.
    entries.storeSlot (5, sampleRecord (5));
    // A fresh log, so the refresh checked below must come from the single-preset load.
    DeviceRig::EventLog events (controller);
    ASSERT_TRUE (presetBank.runLoadChoice (PresetBank::singlePresetItem, presetFile).wasOk());
    EXPECT_EQ (entries.slotRecord (5), sampleRecord (1040));
    EXPECT_EQ (controller.currentProgramData(), sampleRecord (1040));
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_TRUE (events.contains (DeviceEvent::refresh()));
}

TEST_F (PresetBankTest, FilesThatAreNotPresetsChangeNothing)
{
    OtherPlugin other;
    const auto goodPreset = file ("good.fxp");
    const auto goodBank = file ("good.fxb");
    ASSERT_TRUE (other.presetBank.savePresetFile (goodPreset).wasOk());
    ASSERT_TRUE (other.presetBank.savePresetBankFile (goodBank).wasOk());

    juce::MemoryBlock presetBytes, bankBytes;
    goodPreset.loadFileAsData (presetBytes);
    goodBank.loadFileAsData (bankBytes);

    // A library file of two records is a valid file of another kind, not an FX preset. The two cut
    // files keep the first 1000 of 1057 and the first 60000 of 102430 bytes.
    const auto library = writeBytes (file ("library.fxp"), ProgramFiles::libraryFileBytes (sampleRecords (2)));
    const auto cutPreset = writeBytes (file ("cut.fxp"), juce::MemoryBlock (presetBytes.getData(), 1000));
    const auto cutBank = writeBytes (file ("cut.fxb"), juce::MemoryBlock (bankBytes.getData(), 60000));
    const auto aFolder = file ("folder.fxb");
    aFolder.createDirectory();

    processor.setCurrentProgram (3);
    const auto entriesBefore = allEntries();
    const auto currentBefore = controller.currentProgramData();

    // Each case pairs a load item with a file it must reject. The error text has to contain the
    // reason.
    struct Case { int menuId; juce::File chosen; const char* reason; };
    const Case cases[] = {
        { PresetBank::singlePresetItem, library, "not an FX preset" },
        { PresetBank::singlePresetItem, cutPreset, "cut short" },
        { PresetBank::singlePresetItem, goodBank, "not an FX preset" },
        { PresetBank::presetBankItem, goodPreset, "not an FX preset bank" },
        { PresetBank::presetBankItem, cutBank, "cut short" },
        { PresetBank::presetBankItem, aFolder, "folder" },
        { PresetBank::programBankItem, cutPreset, "No whole program dump" },
        { PresetBank::presetBankItem, file ("missing.fxb"), "does not exist" },
    };

    // The cases run one after another on the same plug-in. A partial change left by any case would
    // also show in every later comparison.
    for (const auto& c : cases)
    {
        const auto result = presetBank.runLoadChoice (c.menuId, c.chosen);
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.chosen.getFileName() << ": " << result.getErrorMessage();
        EXPECT_EQ (allEntries(), entriesBefore) << c.chosen.getFileName();
        EXPECT_EQ (controller.currentProgramData(), currentBefore) << c.chosen.getFileName();
    }
}

TEST_F (PresetBankTest, FillsFromTheBanksAndFromProgramBankFiles)
{
    processor.setCurrentProgram (2);
    const auto currentBefore = controller.currentProgramData();

    // Loading a bank from the menu needs no file, so the file argument is empty. It replaces the
    // entries and leaves the current sound alone.
    ASSERT_TRUE (presetBank.runLoadChoice (PresetBank::firstBankItem + 5, {}).wasOk());
    EXPECT_EQ (allEntries(), ProgramFiles::recordsOf (controller.getBank (5)));
    EXPECT_EQ (controller.currentProgramData(), currentBefore);

    // A bank file of three programs replaces the first three entries only.
    const auto bankFile = writeBytes (file ("three.p12b"), ProgramFiles::bankFileBytes (sampleRecords (3), 0));
    // The bank file holds three records starting at slot 0, so slots 3 to 98 must still hold bank
    // 5's records.
    ASSERT_TRUE (presetBank.runLoadChoice (PresetBank::programBankItem, bankFile).wasOk());

    auto expected = ProgramFiles::recordsOf (controller.getBank (5));
    std::copy_n (sampleRecords (3).begin(), 3, expected.begin());
    EXPECT_EQ (allEntries(), expected);

    // Offset 8 names no bank; the load menu lists only eight bank items, ids 100 to 107.
    EXPECT_TRUE (presetBank.runLoadChoice (PresetBank::firstBankItem + 8, {}).failed());
}

TEST_F (PresetBankTest, LoadMenuNamesTheBanks)
{
    const auto items = presetBank.loadMenu();
    std::vector<int> ids;

    for (const auto& item : items)
        ids.push_back (item.id);

    // Ids of -1 sit between groups of items. items[11] has id 105, which is "Factory Bank 2".
    EXPECT_EQ (ids, (std::vector<int> { 11, 10, -1, 14, -1, 100, 101, 102, 103, -1, 104, 105, 106, 107 }));
    EXPECT_EQ (items[0].text, "Load Single Preset File");
    EXPECT_EQ (items[1].text, "Load Preset Bank File");
    EXPECT_EQ (items[3].text, "Load Program Bank From File");
    EXPECT_EQ (items[11].text, "Load From Factory Bank 2");

    // The dialog kinds are checked as given; a bank item such as 105 maps to kind 0.
    EXPECT_EQ (PresetBank::dialogKindFor (11), 11);
    EXPECT_EQ (PresetBank::dialogKindFor (10), 10);
    EXPECT_EQ (PresetBank::dialogKindFor (14), 3);
    EXPECT_EQ (PresetBank::dialogKindFor (21), 111);
    EXPECT_EQ (PresetBank::dialogKindFor (20), 110);
    EXPECT_EQ (PresetBank::dialogKindFor (105), 0);
}

//==============================================================================
TEST_F (PresetBankTest, SelectingARowMakesItTheHostsProgram)
{
    entries.storeSlot (12, sampleRecord (12));
    DeviceRig::EventLog events (controller);

    // Applying a row sets the host program, loads that entry as the current sound, and raises a
    // refresh.
    presetBank.apply (12);

    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_EQ (controller.currentProgramData(), sampleRecord (12));
    EXPECT_TRUE (events.contains (DeviceEvent::refresh()));

    // 99 is one past the last entry, so it is ignored and the host program stays 12.
    presetBank.apply (99);
    EXPECT_EQ (processor.getCurrentProgram(), 12);
}

TEST_F (PresetBankTest, RenamingKeepsTheNameWhenTheTextIsEmpty)
{
    entries.storeSlot (7, sampleRecord (7));

    const auto prompt = presetBank.renamePrompt (7);
    EXPECT_EQ (prompt.text, "Rename Sample 7 :");
    EXPECT_EQ (prompt.proposedName, "Sample 7");
    EXPECT_EQ (prompt.proposedCategory, 7);

    // Empty text keeps the old name, but the category still changes, here to 19.
    presetBank.rename (7, "", 19);
    EXPECT_EQ (presetBank.entryName (7), "Sample 7");
    EXPECT_EQ (entries.slotCategory (7), 19);

    presetBank.rename (7, "Bell Tree", 18);
    EXPECT_EQ (presetBank.entryName (7), "Bell Tree");
    EXPECT_EQ (processor.getProgramName (7), "Bell Tree");
    // The stored record is the original with only its name and category replaced.
    EXPECT_EQ (entries.slotRecord (7), ProgramLibrary::withName (sampleRecord (7), "Bell Tree", 18));
}

TEST_F (PresetBankTest, StoringTheCurrentProgramNamesItAndMakesItTheHostsProgram)
{
    // The current sound becomes sampleRecord (30) before it is stored into entry 44, with category
    // -1.
    ASSERT_TRUE (presetBank.applyProgram (sampleRecord (30)));
    DeviceRig::EventLog events (controller);

    presetBank.storeCurrent (44, "Stored Pad");

    const auto expected = ProgramLibrary::withName (sampleRecord (30), "Stored Pad", -1);
    EXPECT_EQ (entries.slotRecord (44), expected);
    EXPECT_EQ (controller.currentProgramData(), expected);
    EXPECT_EQ (processor.getCurrentProgram(), 44);
    EXPECT_TRUE (events.contains (DeviceEvent::refresh()));

    // Saving the preset now writes what was stored.
    juce::MemoryBlock chunk;
    // The single-preset bytes the preset bank writes equal the host's current-program chunk. The
    // record sits at offset 33, right after the 33-byte header.
    processor.getCurrentProgramStateInformation (chunk);
    EXPECT_EQ (presetBank.presetBytes(), chunk);
    EXPECT_EQ (recordFromBytes ((const juce::uint8*) chunk.getData() + 33, 1024), expected);
}

TEST_F (PresetBankTest, ButtonsFollowTheSelection)
{
    // With no row selected (-1), saving is allowed but renaming is not. Row 98 is the last entry;
    // 99 is past the end.
    EXPECT_EQ (presetBank.numEntries(), 99);
    EXPECT_TRUE (presetBank.buttons (-1).save);
    EXPECT_FALSE (presetBank.buttons (-1).rename);
    EXPECT_TRUE (presetBank.buttons (98).rename);
    EXPECT_FALSE (presetBank.buttons (99).rename);
}
