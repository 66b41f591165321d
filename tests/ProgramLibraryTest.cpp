// The program library: its file in the data folder, loading with staging and the
// append question, clearing, adding the current program, renaming, deleting,
// filtering and applying.

#include "DeviceRig.h"
#include "LibrarySamples.h"
#include "host/TonvexAudioProcessor.h"
#include "library/ProgramFileIO.h"
#include "library/LibraryMerge.h"
#include "library/ProgramLibrary.h"

namespace
{
    using namespace LibrarySamples;
    using Answer = ProgramLibrary::Answer;

    /** A plug-in of its own (with the factory programs in its banks) in a data folder of its own. */
    struct LibraryTest : public ::testing::Test
    {
        // Each test gets a fresh data folder, so a library file written by one test is never seen
        // by another.
        DeviceRig::ScopedDataFolder folder;
        VirtualMidiService noDevices;
        // The processor runs on a MIDI service with no devices and on the same folder as the
        // library, so its banks hold the factory programs and no device traffic takes place.
        TonvexAudioProcessor processor { noDevices, folder.path() };
        MidiCntrState& controller = processor.getController();
        // Declared after the processor so both share one folder path; the library stays empty
        // until something is loaded into it.
        ProgramLibrary library { folder.path() };

        juce::File file (const juce::String& name) const    { return folder.path().getChildFile (name); }

        /** Loads a library of the records without a question. */
        void fill (const std::vector<ProgramRecord>& records)
        {
            // Staging alone leaves the library unchanged; finishLoad moves the staged records in,
            // and on an empty library it must do so without asking to append.
            library.stagePrograms (records);
            ASSERT_FALSE (library.finishLoad().needsAnswer());
            // The size check fails if the given records hold a repeat, since staging drops repeats
            // within one load.
            ASSERT_EQ (library.size(), (int) records.size());
        }

        /** Runs a load-menu choice and answers the append question if it comes. */
        void load (int menuId, Answer answer = Answer::yes, const juce::File& chosen = {})
        {
            // ASSERT returns from this helper on failure, so finishLoad is not reached when
            // nothing was staged.
            ASSERT_TRUE (library.stageMenuChoice (menuId, controller, chosen).wasOk());

            // The append question comes only when the library already holds programs; a load into
            // an empty library is taken without one.
            if (const auto prompt = library.finishLoad(); prompt.needsAnswer())
            {
                EXPECT_EQ (prompt.kind, LibraryPrompt::appendPrograms);
                EXPECT_EQ (prompt.text, "Append Programs?");
                EXPECT_EQ (prompt.buttons, juce::StringArray ({ "NO", "YES", "CANCEL" }));
                // YES appends the staged records after the current ones, NO replaces the library
                // with them, and CANCEL drops them and leaves numStaged at zero.
                library.answerAppend (answer);
            }
        }

        // Reads bank b in the form the library stores, so the two lists can be compared directly.
        std::vector<ProgramRecord> bank (int b) const      { return ProgramFiles::recordsOf (controller.getBank (b)); }

        // a is taken by value, so the caller's vector is untouched; the result is a followed by b.
        std::vector<ProgramRecord> concat (std::vector<ProgramRecord> a, const std::vector<ProgramRecord>& b) const
        {
            a.insert (a.end(), b.begin(), b.end());
            return a;
        }
    };
}

//==============================================================================
TEST_F (LibraryTest, LoadsTheDataFolderFileAndWritesItBackOnlyWhenChanged)
{
    // With no library file in the folder yet, loading still succeeds and leaves the library empty.
    EXPECT_TRUE (library.loadDataFolderFile().wasOk());
    EXPECT_EQ (library.size(), 0);

    const auto libFile = library.dataFolderFile();
    EXPECT_EQ (libFile, folder.path().getChildFile ("Merrowfold").getChildFile ("p12Lib.p12l"));

    // A cut-short library keeps its whole records.
    auto bytes = ProgramFiles::libraryFileBytes (sampleRecords (3));
    // 13 + 3 × 1024 + 500 = 3585 bytes: room for three whole 1024-byte records plus 500 bytes that
    // make no whole record; only the three whole records may come back.
    bytes.setSize (13 + 3 * 1024 + 500);
    writeBytes (libFile, bytes);

    ASSERT_TRUE (library.loadDataFolderFile().wasOk());
    EXPECT_EQ (library.getPrograms(), sampleRecords (3));
    // A fresh load is not a change.
    EXPECT_FALSE (library.isModified());
    EXPECT_EQ (library.getFile(), libFile);

    // Unchanged, the damaged file is left as it is.
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    // Nothing changed, so the save does not rewrite the file, and it keeps its 3585 bytes instead
    // of the 13 + 3 × 1024 + 13 = 3098 that writing three records gives.
    EXPECT_EQ (libFile.getSize(), (juce::int64) bytes.getSize());

    library.deleteProgram (0);
    // Any edit sets the modified flag and a successful save clears it.
    EXPECT_TRUE (library.isModified());
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    EXPECT_FALSE (library.isModified());

    ProgramLibrary reloaded { folder.path() };
    ASSERT_TRUE (reloaded.loadDataFolderFile().wasOk());
    // A second library on the same folder reads back only the two records left after the first was
    // deleted.
    EXPECT_EQ (reloaded.getPrograms(), sampleRecords (2, 2));

    // Emptied, it is written empty, so that it does not come back at the next start.
    library.deleteProgram (0);
    // Two more deletions empty the library while it stays modified, so this save must write an
    // empty file instead of skipping the write.
    library.deleteProgram (0);
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    ASSERT_TRUE (reloaded.loadDataFolderFile().wasOk());
    EXPECT_EQ (reloaded.size(), 0);
}

TEST_F (LibraryTest, AFileThatIsRefusedChangesNothing)
{
    fill (sampleRecords (4));
    // The library now holds three records and is modified; every refused file below must keep
    // both.
    library.deleteProgram (3);

    // A bank file, an empty file, a folder and a missing file, all with the library extension;
    // loadFile must refuse each one.
    const auto bankFile = writeBytes (file ("bank.p12l"), ProgramFiles::bankFileBytes (sampleRecords (99), 0));
    const auto empty = writeBytes (file ("empty.p12l"), {});
    const auto aFolder = file ("folder.p12l");
    aFolder.createDirectory();

    for (const auto& bad : { bankFile, empty, aFolder, file ("missing.p12l") })
    {
        // Each refusal carries a message and leaves the records and the modified flag as they
        // were.
        const auto result = library.loadFile (bad);
        EXPECT_TRUE (result.failed()) << bad.getFileName();
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        EXPECT_EQ (library.getPrograms(), sampleRecords (3)) << bad.getFileName();
        EXPECT_TRUE (library.isModified());
    }
}

TEST_F (LibraryTest, SavesOnlyALibraryWithPrograms)
{
    const auto target = file ("mine.p12l");
    // An empty library is not saved: the call fails and no file is created.
    EXPECT_TRUE (library.saveFile (target).failed());
    EXPECT_FALSE (target.exists());

    fill (sampleRecords (5));
    ASSERT_TRUE (library.saveFile (target).wasOk());
    EXPECT_FALSE (library.isModified());
    // Five records give 13 + 5 × 1024 + 13 = 5146 bytes, and saving to a chosen file also clears
    // the modified flag.
    EXPECT_EQ (target.getSize(), 13 + 5 * 1024 + 13);

    ProgramLibrary other { folder.path() };
    ASSERT_TRUE (other.loadFile (target).wasOk());
    EXPECT_EQ (other.getPrograms(), sampleRecords (5));
}

//==============================================================================
TEST_F (LibraryTest, LoadingABankTwiceAndAppendingGives198)
{
    // The library starts empty, so the bank is taken without the append question, and the loaded
    // records count as a change.
    load (ProgramLibrary::fromFirstBank);
    EXPECT_EQ (library.getPrograms(), bank (0));
    EXPECT_TRUE (library.isModified());

    // Now the question comes and YES appends a second copy of the bank; the resulting size of 198
    // means the bank holds 99 programs.
    load (ProgramLibrary::fromFirstBank, Answer::yes);
    EXPECT_EQ (library.getPrograms(), concat (bank (0), bank (0)));
    EXPECT_EQ (library.sizeText(), "Size: 198");

    // CANCEL keeps all 198 records and discards what was staged.
    load (ProgramLibrary::fromFirstBank + 5, Answer::cancel);
    EXPECT_EQ (library.size(), 198);
    EXPECT_EQ (library.numStaged(), 0);

    // NO replaces all 198 records with bank 5 alone.
    load (ProgramLibrary::fromFirstBank + 5, Answer::no);
    EXPECT_EQ (library.getPrograms(), bank (5));
}

TEST_F (LibraryTest, StagingDropsRepeatsWithinOneLoadOnly)
{
    const auto a = sampleRecord (1), b = sampleRecord (2), c = sampleRecord (3);
    // The file holds a, b, a, c, b, a; staging keeps the first copy of each in order, giving a, b,
    // c.
    const auto bankFile = writeBytes (file ("repeats.p12b"), ProgramFiles::bankFileBytes ({ a, b, a, c, b, a }, 0));

    load (ProgramLibrary::fromProgramBankFile, Answer::yes, bankFile);
    EXPECT_EQ (library.getPrograms(), (std::vector<ProgramRecord> { a, b, c }));

    // Repeats are dropped only within one load, so appending the same file again puts a, b, c in a
    // second time.
    load (ProgramLibrary::fromProgramBankFile, Answer::yes, bankFile);
    EXPECT_EQ (library.getPrograms(), (std::vector<ProgramRecord> { a, b, c, a, b, c }));
}

TEST_F (LibraryTest, LoadsFromEveryKindOfSource)
{
    const auto libFile = writeBytes (file ("three.p12l"), ProgramFiles::libraryFileBytes (sampleRecords (3)));
    const auto bankFile = writeBytes (file ("two.p12b"), ProgramFiles::bankFileBytes (sampleRecords (2, 10), 0));

    // Every load is appended with YES, so the list grows in load order to 3 + 2 + 2 = 7 records.
    load (ProgramLibrary::fromLibraryFile, Answer::yes, libFile);
    load (ProgramLibrary::fromLibraryFile, Answer::yes, bankFile);   // the library dialog offers bank files too
    load (ProgramLibrary::fromProgramBankFile, Answer::yes, bankFile);
    EXPECT_EQ (library.getPrograms(), concat (concat (sampleRecords (3), sampleRecords (2, 10)), sampleRecords (2, 10)));

    // Changing slot 0 before the load shows that the preset-bank source reads the bank as it is at
    // that moment.
    controller.getProgramBank().storeSlot (0, sampleRecord (77));
    // NO replaces the seven records with the program bank.
    load (ProgramLibrary::fromPresetBank, Answer::no);
    EXPECT_EQ (library.getPrograms(), ProgramFiles::recordsOf (controller.getProgramBank()));
    EXPECT_EQ (library.program (0), sampleRecord (77));
}

TEST_F (LibraryTest, AWrongFileStagesNothing)
{
    fill (sampleRecords (2));
    // 2000 zero bytes under a library name, which both file sources must refuse.
    const auto preset = writeBytes (file ("x.p12l"), juce::MemoryBlock (2000, true));

    // reason is a piece of text the error message must contain.
    struct Case { int menuId; juce::File chosen; const char* reason; };
    const Case cases[] = {
        { ProgramLibrary::fromLibraryFile, preset, "neither" },
        { ProgramLibrary::fromProgramBankFile, preset, "No whole program dump" },
        { ProgramLibrary::fromLibraryFile, folder.path(), "folder" },
        { 999, {}, "Unknown" },
    };

    for (const auto& c : cases)
    {
        // Staged directly, without the load helper, so the failed result can be inspected.
        const auto result = library.stageMenuChoice (c.menuId, controller, c.chosen);
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << result.getErrorMessage();
        EXPECT_EQ (library.numStaged(), 0);
        // With nothing staged, finishLoad has nothing to take and asks nothing.
        EXPECT_FALSE (library.finishLoad().needsAnswer());
        EXPECT_EQ (library.getPrograms(), sampleRecords (2));
    }
}

TEST_F (LibraryTest, LoadMenuListsTheSourcesAndTheirDialogs)
{
    const auto items = ProgramLibrary::loadMenu (controller);
    std::vector<int> ids;

    for (const auto& item : items)
        ids.push_back (item.id);

    // Ids 200 and 300 are the two file sources, 100 to 107 the bank entries and 777 the
    // preset-bank import, with -1 entries between the groups.
    EXPECT_EQ (ids, (std::vector<int> { 200, 300, -1, 100, 101, 102, 103, -1, 104, 105, 106, 107, -1, 777 }));
    EXPECT_EQ (items[0].text, "From Library File");
    EXPECT_EQ (items[1].text, "From Program Bank File");
    // Indexes count the -1 entries too: index 3 is id 100 and index 9 is id 105.
    EXPECT_EQ (items[3].text, "Load From Bank User Bank 1");
    EXPECT_EQ (items[9].text, "Factory Bank 2");
    EXPECT_EQ (items.back().text, "Import from FX Preset Bank");

    // Each menu id maps to a dialog kind number; the bank entry 104 gives 0, unlike the two file
    // sources.
    EXPECT_EQ (ProgramLibrary::dialogKindFor (200), 4);
    EXPECT_EQ (ProgramLibrary::dialogKindFor (300), 3);
    EXPECT_EQ (ProgramLibrary::dialogKindFor (104), 0);
}

//==============================================================================
TEST_F (LibraryTest, ClearingAsksToSaveFirst)
{
    // An empty library clears without asking.
    EXPECT_FALSE (library.requestClear().needsAnswer());

    fill (sampleRecords (3));
    const auto prompt = library.requestClear();
    EXPECT_EQ (prompt.kind, LibraryPrompt::saveCurrentLibrary);
    EXPECT_EQ (prompt.text, "Save Current Library?");
    EXPECT_EQ (prompt.buttons, juce::StringArray ({ "NO", "YES", "CANCEL" }));

    EXPECT_EQ (library.answerClear (Answer::cancel), ProgramLibrary::ClearStep::kept);
    EXPECT_EQ (library.size(), 3);

    // YES: a save that fails keeps the library; a good one clears it.
    EXPECT_EQ (library.answerClear (Answer::yes), ProgramLibrary::ClearStep::chooseSaveFile);
    // Saving onto a folder fails, and a failed save must keep all three records.
    EXPECT_TRUE (library.saveAndClear (folder.path()).failed());
    EXPECT_EQ (library.size(), 3);
    ASSERT_TRUE (library.saveAndClear (file ("kept.p12l")).wasOk());
    EXPECT_EQ (library.size(), 0);
    // The chosen file reads back as a library holding the same three records.
    EXPECT_EQ (ProgramFileIO::readPrograms (file ("kept.p12l"), ProgramFiles::Kind::library).programs, sampleRecords (3));

    fill (sampleRecords (3));
    // NO clears at once without saving.
    EXPECT_EQ (library.answerClear (Answer::no), ProgramLibrary::ClearStep::cleared);
    EXPECT_EQ (library.size(), 0);
    // Clearing also resets the per-category counts, checked here for the category byte of sample
    // record 1.
    EXPECT_EQ (library.categoryCount (sampleRecord (1)[ProgramFormat::categoryOffset]), 0);
}

TEST_F (LibraryTest, AddingTheCurrentProgramNeverDuplicatesIt)
{
    const auto current = sampleRecord (9);

    // The proposal is read from the record itself: its stored name and its category byte.
    auto prompt = library.requestAddCurrent (current);
    EXPECT_EQ (prompt.kind, LibraryPrompt::programName);
    EXPECT_EQ (prompt.text, "Program name:");
    EXPECT_EQ (prompt.proposedName, "Sample 9");
    EXPECT_EQ (prompt.proposedCategory, 9);

    // Accepting the proposal adds the program as it is.
    EXPECT_EQ (library.addProgram (current, prompt.proposedName, prompt.proposedCategory), 0);
    EXPECT_EQ (library.program (0), current);
    EXPECT_EQ (library.getSelectedProgram(), 0);

    // The same record with the same name and category is already stored, so the request becomes a
    // notice with only an OK button.
    prompt = library.requestAddCurrent (current);
    EXPECT_EQ (prompt.kind, LibraryPrompt::programExists);
    EXPECT_EQ (prompt.text, "Sample 9  Program already exists in the library.");
    EXPECT_EQ (prompt.buttons, juce::StringArray ({ "OK" }));
    // addProgram refuses the duplicate as well, returning -1 and leaving the size at 1.
    EXPECT_EQ (library.addProgram (current, "Sample 9", 9), -1);
    EXPECT_EQ (library.size(), 1);

    // A new name or category makes a different program; no name gives "Untitled".
    EXPECT_EQ (library.addProgram (current, "Mine", 4), 1);
    EXPECT_EQ (library.addProgram (current, "", 9), 2);
    EXPECT_EQ (library.program (1), ProgramLibrary::withName (current, "Mine", 4));
    // An empty name is stored as "Untitled", which withName reproduces for the comparison.
    EXPECT_EQ (library.program (2), ProgramLibrary::withName (current, "Untitled", 9));
}

TEST_F (LibraryTest, RenamingChangesOnlyTheNameAndCategory)
{
    fill (sampleRecords (3));
    // Rename acts on the selected row, which the prompt carries as its target.
    library.selectRow (1);

    const auto prompt = library.requestRename();
    EXPECT_EQ (prompt.kind, LibraryPrompt::renameProgram);
    EXPECT_EQ (prompt.text, "Rename Sample 2:");
    EXPECT_EQ (prompt.proposedName, "Sample 2");
    EXPECT_EQ (prompt.proposedCategory, 2);
    EXPECT_EQ (prompt.target, 1);

    const auto before = library.program (1);
    library.renameProgram (prompt.target, "Glass Pad", 24);
    const auto after = library.program (1);

    // Every byte outside the name field and the category byte must come through the rename
    // unchanged.
    for (int i = 0; i < ProgramFormat::recordSize; ++i)
    {
        const bool nameOrCategory = (i >= ProgramFormat::nameOffset && i < ProgramFormat::nameOffset + ProgramFormat::nameLength)
                                 || i == ProgramFormat::categoryOffset;
        ASSERT_TRUE (nameOrCategory || after[(size_t) i] == before[(size_t) i]) << i;
    }

    EXPECT_EQ (ProgramSummary::of (after).name, "Glass Pad");
    EXPECT_EQ (after[ProgramFormat::categoryOffset], 24);
    EXPECT_EQ (library.categoryCount (24), 1);
    // After a rename no program is selected.
    EXPECT_EQ (library.getSelectedProgram(), -1);

    // An empty name keeps the name and still sets the category.
    library.renameProgram (1, "", 3);
    EXPECT_EQ (ProgramSummary::of (library.program (1)).name, "Glass Pad");
    EXPECT_EQ (library.program (1)[ProgramFormat::categoryOffset], 3);
}

TEST_F (LibraryTest, DeletingTheLastProgramHidesTheButtonsThatNeedOne)
{
    fill ({ sampleRecord (5) });
    // With one program selected, all four buttons are shown.
    library.selectRow (0);
    auto shown = library.buttons();
    EXPECT_TRUE (shown.save && shown.clearAll && shown.rename && shown.remove);

    const auto prompt = library.requestDelete();
    EXPECT_EQ (prompt.kind, LibraryPrompt::deleteProgram);
    EXPECT_EQ (prompt.text, "Delete Sample 5 ?");
    EXPECT_EQ (prompt.buttons, juce::StringArray ({ "OK", "CANCEL" }));

    // Deleting the only program empties the visible rows and sets the size text to 0.
    library.deleteProgram (prompt.target);
    EXPECT_EQ (library.size(), 0);
    EXPECT_TRUE (library.visibleRows().isEmpty());
    EXPECT_EQ (library.sizeText(), "Size: 0");

    shown = library.buttons();
    EXPECT_FALSE (shown.save || shown.clearAll || shown.rename || shown.remove);
    // With nothing left, delete and rename raise no prompt.
    EXPECT_FALSE (library.requestDelete().needsAnswer());
    EXPECT_FALSE (library.requestRename().needsAnswer());
}

TEST_F (LibraryTest, TheFilterListsOneCategoryInLibraryOrder)
{
    auto records = sampleRecords (6);
    // Records 1, 3 and 4 are moved to category 11, so the filter must list exactly those indexes.
    for (int k : { 1, 3, 4 })
        records[(size_t) k][ProgramFormat::categoryOffset] = 11;
    records[5][ProgramFormat::categoryOffset] = 200;   // not a library category, still counted
    fill (records);

    EXPECT_EQ (library.categoryCount (11), 3);
    EXPECT_EQ (library.categoryCount (200), 1);

    // visibleRows holds library indexes in library order; a first argument of 0, used later, shows
    // every row whatever the category.
    library.setFilter (1, 11);
    EXPECT_EQ (library.visibleRows(), juce::Array<int> ({ 1, 3, 4 }));

    const auto summaries = library.visibleSummaries();
    ASSERT_EQ (summaries.size(), 3u);
    // Visible row 1 is library index 3, which holds sample record 4.
    EXPECT_EQ (summaries[1].name, "Sample 4");
    EXPECT_EQ (summaries[1].categoryName, ParDes::categoryName (11));

    // selectRow takes a visible row, here row 2, and maps it back to library index 4.
    library.selectRow (2);
    EXPECT_EQ (library.getSelectedProgram(), 4);

    library.setFilter (1, 25);
    EXPECT_TRUE (library.visibleRows().isEmpty());
    // Row 0 of an empty view selects no program, so rename and delete are hidden, while save stays
    // because the library still holds six programs.
    library.selectRow (0);
    EXPECT_FALSE (library.buttons().rename || library.buttons().remove);
    EXPECT_TRUE (library.buttons().save);

    library.setFilter (0, 25);
    EXPECT_EQ (library.visibleRows().size(), 6);
}

TEST_F (LibraryTest, ApplyingMakesTheSelectedProgramCurrent)
{
    fill (sampleRecords (4));
    // The controller's current slot is 6, where the applied program must land.
    controller.presetIndex = 6;
    DeviceRig::EventLog events (controller);

    // With no row selected nothing is applied and false is returned.
    EXPECT_FALSE (library.applySelected (controller));

    // Without a filter, row 2 is library index 2, which holds sample record 3.
    library.selectRow (2);
    ASSERT_TRUE (library.applySelected (controller));

    EXPECT_EQ (controller.currentProgramData(), sampleRecord (3));
    // Applying writes the record into both the current program data and slot 6 of the program
    // bank, makes program 6 current in the processor and sends a refresh event.
    EXPECT_EQ (controller.getProgramBank().slotRecord (6), sampleRecord (3));
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_TRUE (events.contains (DeviceEvent::refresh()));
}

//==============================================================================
TEST (LibraryMerge, NeitherSideLosesTheOthersAdditionsAndDeletionsStick)
{
    using Records = std::vector<ProgramRecord>;
    const auto a = sampleRecord (1), b = sampleRecord (2), c = sampleRecord (3), d = sampleRecord (4);
    // Whole records are compared, so renamedB counts as a different record from b.
    const auto renamedB = ProgramLibrary::withName (b, "Renamed", -1);

    struct Case { const char* what; Records base, ours, theirs, expected; };
    // Records that either side deleted from base are gone and both sides' additions are kept, ours
    // before theirs; a rename shows up as b deleted and renamedB added.
    const Case cases[] = {
        { "they added",                   { a, b },    { a, b },       { a, b, c },    { a, b, c } },
        { "we added",                     { a, b },    { a, b, c },    { a, b },       { a, b, c } },
        { "both added",                   { a },       { a, b },       { a, c },       { a, b, c } },
        { "they deleted, we added",       { a, b },    { a, b, c },    { b },          { b, c } },
        { "we deleted, they added",       { a, b },    { b },          { a, b, d },    { b, d } },
        { "they renamed, we added",       { a, b },    { a, b, c },    { a, renamedB },{ a, c, renamedB } },
        { "copies are counted",           { a, a },    { a, a, a },    { a },          { a, a } },
        { "their order when we did not change", { a, b, c }, { a, b, c }, { c, a },   { c, a } },
        { "our order when they did not change", { a, b, c }, { c, b },    { a, b, c }, { c, b } },
    };

    // Copies count one by one: base has two a, ours adds a third and theirs removes one, so 2 + 1
    // − 1 = 2 remain; when only one side changed, that side's order is kept.
    for (const auto& k : cases)
        EXPECT_EQ (LibraryMerge::merge (k.base, k.ours, k.theirs), k.expected) << k.what;
}

namespace
{
    /** Adds sample record n as it is (its own name and category). */
    void addSample (ProgramLibrary& library, int seed)
    {
        // Name "Sample n" and category n % 26 match what requestAddCurrent proposes (seed 9 gives
        // "Sample 9" and 9), so the stored record equals sampleRecord (seed); a seed of 30 would
        // pass category 4.
        library.addProgram (sampleRecord (seed), "Sample " + juce::String (seed), seed % 26);
    }
}

TEST_F (LibraryTest, TwoLibrariesOnOneFileKeepEachOthersAdditions)
{
    ProgramLibrary other { folder.path() };
    // Both libraries read the same file, which does not exist yet, and start empty.
    ASSERT_TRUE (library.loadDataFolderFile().wasOk());
    ASSERT_TRUE (other.loadDataFolderFile().wasOk());

    addSample (library, 1);
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    // Right after its own save, library sees no change made by anyone else.
    EXPECT_FALSE (library.dataFolderFileChangedElsewhere());

    addSample (other, 2);
    // other's save merges with the file that library wrote: its own addition comes first, then
    // sample 1 from the file.
    ASSERT_TRUE (other.saveDataFolderFile().wasOk());
    EXPECT_EQ (other.getPrograms(), (std::vector<ProgramRecord> { sampleRecord (2), sampleRecord (1) }));
    // library now sees that the file changed after its last save.
    EXPECT_TRUE (library.dataFolderFileChangedElsewhere());

    library.deleteProgram (0);
    addSample (library, 3);
    // This save merges again: the deletion of sample 1 sticks, sample 2 from other is kept, and
    // library's own addition 3 comes first.
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    EXPECT_EQ (library.getPrograms(), (std::vector<ProgramRecord> { sampleRecord (3), sampleRecord (2) }));

    // other saves with no edits of its own and picks up the merged list, so both end up equal.
    ASSERT_TRUE (other.saveDataFolderFile().wasOk());
    EXPECT_EQ (other.getPrograms(), library.getPrograms());
}

TEST_F (LibraryTest, ADamagedOrMissingLibraryFileNeverCostsAProgram)
{
    // The three records are saved first, so the file exists before it is damaged.
    fill (sampleRecords (3));
    ASSERT_TRUE (library.saveDataFolderFile().wasOk());

    // The first pass overwrites the file with five zero bytes, the second deletes it.
    for (const auto& damage : { juce::MemoryBlock (5, true), juce::MemoryBlock() })
    {
        if (damage.isEmpty())
            library.dataFolderFile().deleteFile();
        else
            writeBytes (library.dataFolderFile(), damage);

        addSample (library, 9);
        // The save still succeeds and writes all four programs, as a fresh library reading the
        // folder confirms.
        ASSERT_TRUE (library.saveDataFolderFile().wasOk());
        ProgramLibrary reread { folder.path() };
        ASSERT_TRUE (reread.loadDataFolderFile().wasOk());
        EXPECT_EQ (reread.getPrograms(), library.getPrograms());
        // Four is the three saved records plus sample 9, so the damage cost no program.
        EXPECT_EQ (library.size(), 4);
        // Deleting sample 9 and saving brings the library back to three programs for the next
        // pass.
        library.deleteProgram (3);
        ASSERT_TRUE (library.saveDataFolderFile().wasOk());
    }
}
