// The library window, driven through its buttons, rows and dialogs with the
// simulated instrument behind the editor: both pages with their questions, the
// name and category filters, the duplicates view, auditioning, dropped files,
// and the library file shared by two instances. Screenshots of the pages go
// into the build folder.

#include "DeviceRig.h"
#include "EditorTestSupport.h"
#include "LibrarySamples.h"

#include "editor/MainComp.h"
#include "editor/librarian/Lib_Manager_Win.h"
#include "host/TonvexAudioProcessor.h"
#include "library/ProgramFileIO.h"

using namespace EditorTest;
using namespace LibrarySamples;

namespace
{
    using Bytes = std::vector<std::vector<juce::uint8>>;

    struct ScopedDisplay
    {
        // Sets a fixed 1920 by 1200 display area for testing. The fixture declares this member
        // first, so it is in place before openEditor builds the editor in the fixture's
        // constructor body.
        ScopedDisplay()  { MainComp::setDisplayAreaForTesting ({ 0, 0, 1920, 1200 }); }
        // Puts back an empty rectangle, so the fixed area does not outlive the fixture.
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    /** A sample record with a name and category of our choice. */
    ProgramRecord named (int seed, const juce::String& name, int category)
    {
        // The record comes from sampleRecord (seed), so two calls with different seeds can share a
        // name and category. The duplicates test builds its same-name pair this way.
        return ProgramLibrary::withName (sampleRecord (seed), name, category);
    }

    /** The bytes the instrument keeps of a record sent as a dump (the last two are not sent). */
    bool sameSound (const ProgramRecord& a, const ProgramRecord& b)
    {
        // Compares only the first 1022 bytes of each record, so two records that differ in the
        // last two bytes still count as the same sound. Both records must hold at least 1022
        // bytes.
        return std::equal (a.begin(), a.begin() + 1022, b.begin());
    }

    //==============================================================================
    /** An editor on the simulated instrument with its library window open. Every file
        dialog answers with `chosen` (an empty file cancels) and records its kind. */
    struct EditorLibraryWindow : public ::testing::Test
    {
        // A failed ASSERT inside openEditor only returns from openEditor. The failure is still
        // recorded, and the test body runs on an editor that may not be ready.
        EditorLibraryWindow()
        {
            openEditor();
        }

        ~EditorLibraryWindow() override
        {
            // Destroys the editor in the destructor body, so it goes before every member,
            // including the processor and the rig it was built on.
            main.reset();
        }

        // Builds the editor on the fixture's processor, waits for the online status, and then
        // opens the library window through its button. It ends by emptying the instrument's log,
        // so later checks see only what the test itself caused. The last test calls it again after
        // resetting main.
        void openEditor()
        {
            main = std::make_unique<MainComp> (processor);
            // The lambda reads `chosen` when a dialog is asked for, not when it is installed. Each
            // test therefore sets `chosen` before the action that opens a file dialog. The file
            // argument is ignored.
            main->getFileMan().setChooser ([this] (int kind, const juce::File&)
            {
                kindsAsked.push_back (kind);
                return chosen;
            });

            // The library button is clicked only once the editor reports it is online. The wait
            // gives up after 5000 and fails the setup.
            ASSERT_TRUE (pumpUntil ([&] { return main->getStatusText() == MainComp::onlineText; }, 5000));
            click (main->getEditorPanel().getLibraryButton(), 10, 10);
            ASSERT_NE (main->getLibraryWindow(), nullptr);
            ASSERT_TRUE (main->getLibraryWindow()->isVisible());
            clearInstrumentLog();
        }

        // Each accessor goes through main every time it is called, so after openEditor builds a
        // new editor they reach the new window rather than a destroyed one.
        Lib_Manager_Comp& manager()      { return main->getLibraryWindow()->getManager(); }
        LibClass& page()                 { return manager().getLibraryPage(); }
        ProgramLibrary& library()        { return page().getLibrary(); }
        Plugin_Bank& presets()           { return manager().getPresetBankPage(); }

        // Checks the button exists and is visible before clicking at (5, 5) inside it. A failure
        // names the button by its text.
        void press (LibBut* button)
        {
            ASSERT_NE (button, nullptr);
            ASSERT_TRUE (button->isVisible()) << button->getText();
            click (*button, 5, 5);
        }

        /** Clicks the dialog's button with this text. */
        void answer (LibraryDialog& dialog, const juce::String& text)
        {
            // Only an open dialog can be answered. Otherwise the failure carries the text that was
            // meant to be clicked.
            ASSERT_TRUE (dialog.isOpen()) << text;
            auto& box = dialog.getBox();

            // Tries the OK, No and Cancel buttons in that order and clicks the first visible one
            // whose text matches. The match is by text, not by which of the three buttons it is.
            for (auto* b : { &box.getOkButton(), &box.getNoButton(), &box.getCancelButton() })
            {
                if (b->isVisible() && b->getText() == text)
                {
                    click (*b, 5, 5);
                    return;
                }
            }

            // Reached only when no visible button carries the text. The message includes the box
            // title to show which question was open.
            FAIL() << "no button " << text << " in \"" << box.getTitle() << "\"";
        }

        /** The texts of the dialog's visible buttons, left to right. */
        juce::StringArray shownAnswers (LibraryDialog& dialog)
        {
            // Hidden buttons are left out, so an OK-only message box gives a single entry.
            std::vector<LibBut*> shown;
            auto& box = dialog.getBox();

            for (auto* b : { &box.getOkButton(), &box.getNoButton(), &box.getCancelButton() })
                if (b->isVisible())
                    shown.push_back (b);

            // Sorts by x position, so the result is the on-screen order rather than the order the
            // buttons are listed in the box.
            std::sort (shown.begin(), shown.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
            juce::StringArray texts;

            for (auto* b : shown)
                texts.add (b->getText());

            return texts;
        }

        /** The component the list box shows row r in (scrolled into view). */
        juce::Component* rowComponent (ProgramList& list, int row)
        {
            // Scrolls first so the row's position falls inside the viewport. Otherwise the hit
            // test at its centre would find another component or nothing.
            auto& box = list.getListBox();
            box.scrollToEnsureRowIsOnscreen (row);
            // getRowPosition (row, true) gives the row's area relative to the list box. The
            // component at its centre is the row's own component, or the list box itself where no
            // row is drawn.
            return box.getComponentAt (box.getRowPosition (row, true).getCentre());
        }

        void clickRow (ProgramList& list, int row)
        {
            auto* c = rowComponent (list, row);
            ASSERT_NE (c, nullptr) << row;
            // Getting the list box itself back means no row component sits there, for example past
            // the last row.
            ASSERT_NE (c, &list.getListBox()) << row;
            // Clicks 20 pixels in from the row's left edge and 5 down.
            click (*c, 20, 5);
        }

        void doubleClickRow (ProgramList& list, int row)
        {
            // The single click comes first, so the double click lands on a row that is already
            // selected. The row component is then looked up again, and a synthesized double-click
            // event at the same point is delivered straight to it.
            clickRow (list, row);
            auto* c = rowComponent (list, row);
            c->mouseDoubleClick (mouseAt (*c, { 20, 5 }));
        }

        void pressKey (ProgramList& list, int keyCode)
        {
            // Hands the key to the list box's keyPressed directly, so no keyboard focus is needed.
            list.getListBox().keyPressed (juce::KeyPress (keyCode));
        }

        /** Loads records into the library through "LOAD" > "From Library File". */
        void loadLibraryFile (const std::vector<ProgramRecord>& records, const char* answerText = "NO")
        {
            // Writes the records as a library file named load.p12l in the rig's folder and makes
            // the chooser return it.
            chosen = writeBytes (rig.folder.path().getChildFile ("load.p12l"), ProgramFiles::libraryFileBytes (records));
            page().handleLoadMenu (ProgramLibrary::fromLibraryFile);

            // A dialog opens only when the library already holds programs. The first load into an
            // empty library therefore comes in without a question. The default "NO" replaces the
            // library's contents, as the first test shows.
            if (page().getDialog().isOpen())
                answer (page().getDialog(), answerText);
        }

        // The records of bank b as the controller holds them. Tests compare library contents
        // against these.
        std::vector<ProgramRecord> bank (int b) { return ProgramFiles::recordsOf (controller.getBank (b)); }

        //==============================================================================
        /** Sends a marker after everything queued and waits for it. */
        void flushToInstrument() { ASSERT_TRUE (rig.flushFrom (controller)); }

        void clearInstrumentLog()
        {
            // Flushing first lets everything already queued reach the instrument before the log is
            // emptied. Otherwise that traffic would show up in the next check.
            flushToInstrument();
            rig.simulator.clearReceivedMessages();
        }

        /** Everything the instrument received before the marker. */
        Bytes receivedBeforeMarker()
        {
            // The flush sends a marker after everything queued, so the log ends with the marker.
            // pop_back removes it, and the log is then emptied so the next call starts fresh.
            flushToInstrument();
            auto all = rig.received();
            all.pop_back();
            rig.simulator.clearReceivedMessages();
            return all;
        }

        ScopedDisplay display;
        DeviceRig::SimulatedRig rig;
        // The processor uses the rig's MIDI service and the rig's folder as its data folder. The
        // last test opens a second processor on the same folder.
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        // A reference into the processor, so it stays valid only while the processor lives.
        MidiCntrState& controller = processor.getController();
        std::unique_ptr<MainComp> main;
        // An empty file makes every file dialog count as cancelled until a test sets it.
        juce::File chosen;
        // Each file dialog's kind is appended here, so kindsAsked.back() is the most recent one.
        std::vector<int> kindsAsked;
    };
}

//==============================================================================
TEST_F (EditorLibraryWindow, LoadingFillsAnEmptyLibraryThenAppendsReplacesOrKeepsByTheAnswer)
{
    auto& dialog = page().getDialog();
    EXPECT_EQ (manager().getTitle(), "LIBRARY");

    // The library starts empty, so loading bank 0 asks nothing and gives its 99 programs.
    page().handleLoadMenu (ProgramLibrary::fromFirstBank);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (library().getPrograms(), bank (0));
    EXPECT_EQ (page().getSizeText(), "Size: 99");

    // A second load into a non-empty library asks first. YES appends, giving 99 + 99 = 198.
    page().handleLoadMenu (ProgramLibrary::fromFirstBank);
    EXPECT_EQ (dialog.getBox().getTitle(), "Append Programs?");
    EXPECT_EQ (shownAnswers (dialog), juce::StringArray ({ "YES", "NO", "CANCEL" }));
    EXPECT_FALSE (dialog.getBox().getEditor().isVisible());
    answer (dialog, "YES");
    EXPECT_EQ (library().size(), 198);
    EXPECT_EQ (page().getSizeText(), "Size: 198");

    page().handleLoadMenu (ProgramLibrary::fromFirstBank + 5);
    // CANCEL leaves the 198 programs as they were.
    answer (dialog, "CANCEL");
    EXPECT_EQ (library().size(), 198);

    page().handleLoadMenu (ProgramLibrary::fromFirstBank + 5);
    // NO replaces the library with bank 5.
    answer (dialog, "NO");
    EXPECT_EQ (library().getPrograms(), bank (5));

    // The file choices open their dialog first; a cancelled dialog changes nothing.
    chosen = writeBytes (rig.folder.path().getChildFile ("two.p12b"), ProgramFiles::bankFileBytes (sampleRecords (2), 0));
    // The chooser is asked for a bank file before any append question. NO then replaces the
    // library with the file's two records.
    page().handleLoadMenu (ProgramLibrary::fromProgramBankFile);
    answer (dialog, "NO");
    EXPECT_EQ (kindsAsked.back(), FileMan::loadBank);
    EXPECT_EQ (library().getPrograms(), sampleRecords (2));

    chosen = juce::File();
    // With the file dialog cancelled, no append question follows and the library keeps its two
    // records.
    page().handleLoadMenu (ProgramLibrary::fromLibraryFile);
    EXPECT_EQ (kindsAsked.back(), FileMan::loadLibrary);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (library().getPrograms(), sampleRecords (2));

    // A file that is refused says why and changes nothing.
    chosen = writeBytes (rig.folder.path().getChildFile ("junk.p12l"), juce::MemoryBlock (3000, true));
    // Three thousand zero bytes are refused. The message box offers only OK, and the library keeps
    // its contents.
    page().handleLoadMenu (ProgramLibrary::fromLibraryFile);
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_TRUE (dialog.getBox().getTitle().contains ("neither")) << dialog.getBox().getTitle();
    EXPECT_EQ (shownAnswers (dialog), juce::StringArray ({ "OK" }));
    answer (dialog, "OK");
    EXPECT_EQ (library().getPrograms(), sampleRecords (2));
}

TEST_F (EditorLibraryWindow, SaveAndClearAllWithEachAnswer)
{
    auto& dialog = page().getDialog();
    // The library is empty here, so bank 0 comes in without a question.
    page().handleLoadMenu (ProgramLibrary::fromFirstBank);

    // The chosen file has no extension. The read back below uses mine.p12l, so saving adds the
    // p12l extension.
    chosen = rig.folder.path().getChildFile ("mine");
    press (page().getButton (LibClass::saveId));
    EXPECT_EQ (kindsAsked.back(), FileMan::saveLibrary);
    EXPECT_EQ (ProgramFileIO::readPrograms (chosen.withFileExtension ("p12l"), ProgramFiles::Kind::library).programs, bank (0));

    // CLEAR ALL first asks whether to save. CANCEL keeps all 99 programs.
    press (page().getButton (LibClass::clearAllId));
    EXPECT_EQ (dialog.getBox().getTitle(), "Save Current Library?");
    EXPECT_EQ (shownAnswers (dialog), juce::StringArray ({ "YES", "NO", "CANCEL" }));
    answer (dialog, "CANCEL");
    EXPECT_EQ (library().size(), 99);

    // YES with the save dialog cancelled keeps the library.
    chosen = juce::File();
    // YES opens the save dialog. With that dialog cancelled, the library is not cleared.
    press (page().getButton (LibClass::clearAllId));
    answer (dialog, "YES");
    EXPECT_EQ (library().size(), 99);

    chosen = rig.folder.path().getChildFile ("kept.p12l");
    // YES with a file chosen saves bank 0 there and then empties the library.
    press (page().getButton (LibClass::clearAllId));
    answer (dialog, "YES");
    EXPECT_EQ (library().size(), 0);
    EXPECT_EQ (ProgramFileIO::readPrograms (chosen, ProgramFiles::Kind::library).programs, bank (0));

    // Bank 1 comes in without a question because the library is empty. NO then clears it without
    // saving.
    page().handleLoadMenu (ProgramLibrary::fromFirstBank + 1);
    press (page().getButton (LibClass::clearAllId));
    answer (dialog, "NO");
    EXPECT_EQ (library().size(), 0);
    EXPECT_EQ (page().getSizeText(), "Size: 0");

    // With no programs, the buttons that act on the library's contents are hidden.
    for (auto id : { LibClass::saveId, LibClass::clearAllId, LibClass::renameId, LibClass::deleteId })
        EXPECT_FALSE (page().getButton (id)->isVisible()) << id;
}

TEST_F (EditorLibraryWindow, AddCurrentAsksForANameOnceThenSaysTheProgramIsThere)
{
    auto& dialog = page().getDialog();
    // Makes a record named "Glass Keys" in category 7 the controller's current program. The name
    // box below is filled from it.
    controller.storeProgram (false, 0, 0, named (3, "Glass Keys", 7));

    // ADD CURRENT asks for a name, filled in with the current program's name and category.
    press (page().getButton (LibClass::addCurrentId));
    EXPECT_EQ (dialog.getBox().getTitle(), "Program name:");
    EXPECT_EQ (dialog.getBox().getText(), "Glass Keys");
    EXPECT_EQ (dialog.getBox().getCategory(), 7);
    EXPECT_EQ (shownAnswers (dialog), juce::StringArray ({ "OK", "CANCEL" }));
    answer (dialog, "OK");
    ASSERT_EQ (library().size(), 1);
    // The added entry is the current program's data, and it becomes the selected row.
    EXPECT_EQ (library().program (0), controller.currentProgramData());
    EXPECT_EQ (page().getList().getSelectedRow(), 0);

    // The same program again is refused with an OK-only message, so the library still holds one
    // entry.
    press (page().getButton (LibClass::addCurrentId));
    EXPECT_EQ (dialog.getBox().getTitle(), "Glass Keys  Program already exists in the library.");
    EXPECT_EQ (shownAnswers (dialog), juce::StringArray ({ "OK" }));
    answer (dialog, "OK");
    EXPECT_EQ (library().size(), 1);

    // An empty name gives "Untitled", in the category chosen in the box; CANCEL adds nothing.
    controller.storeProgram (false, 0, 0, named (4, "Other", 2));
    press (page().getButton (LibClass::addCurrentId));
    // CANCEL in the name box adds nothing.
    answer (dialog, "CANCEL");
    EXPECT_EQ (library().size(), 1);

    press (page().getButton (LibClass::addCurrentId));
    // The name is emptied and category 11 is chosen in the box. The new entry is stored as
    // "Untitled" with category 11.
    dialog.getBox().getEditor().setText ("");
    dialog.getBox().setCategory (11);
    answer (dialog, "OK");
    ASSERT_EQ (library().size(), 2);
    EXPECT_EQ (library().nameOf (1), "Untitled");
    EXPECT_EQ (library().program (1)[ProgramFormat::categoryOffset], 11);
}

TEST_F (EditorLibraryWindow, RenameWithAndWithoutANameAndDeleteTheLastProgram)
{
    auto& dialog = page().getDialog();
    // Two records are loaded into an empty library, so no question is asked.
    loadLibraryFile ({ named (1, "First", 1), named (2, "Second", 2) });

    clickRow (page().getList(), 1);
    // RENAME acts on the selected row. The title names that program.
    press (page().getButton (LibClass::renameId));
    EXPECT_EQ (dialog.getBox().getTitle(), "Rename Second:");
    dialog.getBox().getEditor().setText ("Bright Bell");
    dialog.getBox().setCategory (4);
    // OK writes both the new name and the chosen category into the entry.
    answer (dialog, "OK");
    EXPECT_EQ (library().nameOf (1), "Bright Bell");
    EXPECT_EQ (library().program (1)[ProgramFormat::categoryOffset], 4);

    clickRow (page().getList(), 1);
    // With an empty name, OK keeps the old name but still changes the category, here to 9.
    press (page().getButton (LibClass::renameId));
    dialog.getBox().getEditor().setText ("");
    dialog.getBox().setCategory (9);
    answer (dialog, "OK");
    EXPECT_EQ (library().nameOf (1), "Bright Bell");
    EXPECT_EQ (library().program (1)[ProgramFormat::categoryOffset], 9);

    // Deletes row 0 twice. Each time the question names the program between "Delete " and " ?",
    // and OK removes one entry.
    for (int left = 2; left > 0; --left)
    {
        clickRow (page().getList(), 0);
        press (page().getButton (LibClass::deleteId));
        EXPECT_TRUE (dialog.getBox().getTitle().startsWith ("Delete ")) << dialog.getBox().getTitle();
        EXPECT_TRUE (dialog.getBox().getTitle().endsWith (" ?"));
        answer (dialog, "OK");
        EXPECT_EQ (library().size(), left - 1);
    }

    // Once the library is empty, the buttons that act on its contents are hidden, APPLY included.
    for (auto id : { LibClass::saveId, LibClass::clearAllId, LibClass::renameId, LibClass::deleteId, LibClass::applyId })
        EXPECT_FALSE (page().getButton (id)->isVisible()) << id;

    // Loading, adding the current program and DONE remain, so an empty library can be filled
    // again.
    for (auto id : { LibClass::loadId, LibClass::addCurrentId, LibClass::doneId })
        EXPECT_TRUE (page().getButton (id)->isVisible()) << id;
}

//==============================================================================
TEST_F (EditorLibraryWindow, ARowClickedIsAppliedSilentlyWhileDoubleClicksAndArrowsAuditionAndBackReturns)
{
    page().handleLoadMenu (ProgramLibrary::fromFirstBank);
    // Slot 6 of the preset bank is the one the clicks below write into. It is set before storing
    // the edited program, so the BACK check has a known entry to compare.
    controller.presetIndex = 6;
    const auto edited = named (50, "My Edit", 3);
    controller.storeProgram (false, 0, 0, edited);
    // Both values are taken before any click, so the test can show that BACK restores the slot and
    // that auditions never write to the instrument's stored program.
    const auto entryBefore = controller.getProgramBank().slotRecord (6);
    const auto instrumentBank = rig.simulator.program (0, 4);
    clearInstrumentLog();

    // A single click makes row 3 the current program, shows its name and writes it into slot 6.
    // Nothing is sent to the instrument.
    clickRow (page().getList(), 3);
    EXPECT_EQ (controller.currentProgramData(), bank (0)[3]);
    EXPECT_TRUE (pumpUntil ([&] { return main->getEditorPanel().getDisplay().getName() == library().nameOf (3); }));
    EXPECT_EQ (controller.getProgramBank().slotRecord (6), bank (0)[3]);
    EXPECT_TRUE (receivedBeforeMarker().empty());

    // The down arrow moves to row 4 and auditions it. Exactly one message of 1176 bytes is sent,
    // and the instrument's edit buffer then matches row 4.
    pressKey (page().getList(), juce::KeyPress::downKey);
    EXPECT_EQ (page().getList().getSelectedRow(), 4);
    EXPECT_EQ (controller.currentProgramData(), bank (0)[4]);
    auto heard = receivedBeforeMarker();
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (heard[0].size(), 1176u);
    EXPECT_TRUE (sameSound (rig.simulator.editBuffer(), bank (0)[4]));

    // A double click also auditions row 7. The instrument's stored program is unchanged, so an
    // audition only fills the edit buffer.
    doubleClickRow (page().getList(), 7);
    flushToInstrument();
    EXPECT_TRUE (sameSound (rig.simulator.editBuffer(), bank (0)[7]));
    EXPECT_EQ (rig.simulator.program (0, 4), instrumentBank);

    // BACK restores the program that was current before, along with the slot 6 entry, and sends it
    // to the instrument. The BACK button then hides.
    press (page().getButton (LibClass::backId));
    flushToInstrument();
    EXPECT_EQ (controller.currentProgramData(), edited);
    EXPECT_EQ (controller.getProgramBank().slotRecord (6), entryBefore);
    EXPECT_TRUE (sameSound (rig.simulator.editBuffer(), edited));
    EXPECT_FALSE (page().getButton (LibClass::backId)->isVisible());

    // With the test note on, an audition plays it after the program.
    press (page().getButton (LibClass::testNoteId));
    // The button's text shows the test note is now switched on.
    EXPECT_EQ (page().getButton (LibClass::testNoteId)->getText(), "TEST NOTE: ON");
    clearInstrumentLog();
    // Auditions row 10 directly. Messages are flushed on every poll until at least three have
    // arrived.
    page().auditionRow (10);
    ASSERT_TRUE (pumpUntil ([&] { controller.getPorts().flush(); return rig.received().size() >= 3; }, 5000));
    heard = rig.received();
    // The program dump comes first, then a MIDI note on (status 0x9n) and a note off (status 0x8n)
    // for the same note number.
    EXPECT_EQ (heard[0].size(), 1176u);
    EXPECT_EQ (heard[1][0] & 0xF0, 0x90);
    EXPECT_EQ (heard[2][0] & 0xF0, 0x80);
    EXPECT_EQ (heard[1][1], heard[2][1]);
}

TEST_F (EditorLibraryWindow, TheNameFilterNarrowsTheListTogetherWithTheCategory)
{
    // Six records, of which "Warm Pad", "PAD Sweep", "Bass pad" and "Soft Pads" contain "pad" in
    // some letter case.
    loadLibraryFile ({ named (1, "Warm Pad", 3), named (2, "PAD Sweep", 3), named (3, "Bass pad", 5),
                       named (4, "Lead", 3), named (5, "Soft Pads", 7), named (6, "Organ", 3) });

    // The filter matches regardless of case, giving rows 0, 1, 2 and 4. The test waits for the
    // list rather than checking at once.
    page().getNameFilter().setText ("pad", true);
    ASSERT_TRUE (pumpUntil ([&] { return library().visibleRows().size() == 4; }));
    EXPECT_EQ (library().visibleRows(), juce::Array<int> ({ 0, 1, 2, 4 }));
    EXPECT_EQ (page().getList().getListBox().getModel()->getNumRows(), 4);

    auto& categories = page().getCategories();
    // The count is 4 although only two of the filtered rows are in category 3. It counts category
    // 3 over the whole library: Warm Pad, PAD Sweep, Lead and Organ.
    EXPECT_EQ (categories.itemText (3), ParDes::categoryName (3) + " (4)");
    // Choosing category 3 keeps only rows matching both the name filter and the category: 0 and 1.
    click (categories, categories.itemBounds (3).getCentreX(), categories.itemBounds (3).getCentreY());
    EXPECT_EQ (library().visibleRows(), juce::Array<int> ({ 0, 1 }));

    saveScreenshot (snapshot (manager()), "library-filter");

    // A row of the narrowed list is the program it shows.
    clickRow (page().getList(), 1);
    // Clicking row 1 of the narrowed list selects the library program at index visibleRows()[1]
    // and makes it current.
    EXPECT_EQ (library().getSelectedProgram(), 1);
    EXPECT_EQ (controller.currentProgramData(), library().program (1));

    // With the name filter cleared, only the category applies: rows 0, 1, 3 and 5.
    page().getNameFilter().setText ("", true);
    ASSERT_TRUE (pumpUntil ([&] { return library().visibleRows().size() == 4; }));
    EXPECT_EQ (library().visibleRows(), juce::Array<int> ({ 0, 1, 3, 5 }));

    // Clicking at the top-left of the category list brings all six rows back.
    click (categories, 5, 5);
    EXPECT_EQ (library().visibleRows().size(), 6);
}

TEST_F (EditorLibraryWindow, TheDuplicatesViewGroupsBothKindsAndDeletesFromTheLibrary)
{
    const auto a = named (1, "Twin", 2), b = named (2, "Single", 4);
    const auto sameNameOne = named (3, "Choir", 6), sameNameTwo = named (4, "Choir", 6);
    // A load drops repeats within itself: the copies come from loads appended later.
    loadLibraryFile ({ a, b, sameNameOne });
    // The repeated a within this load is dropped, so YES appends only a and sameNameTwo.
    loadLibraryFile ({ a, sameNameTwo, a }, "YES");
    // One more copy of a is appended, giving copies of a at positions 0, 3 and 5.
    loadLibraryFile ({ a }, "YES");
    ASSERT_EQ (library().getPrograms(), (std::vector<ProgramRecord> { a, b, sameNameOne, a, sameNameTwo, a }));

    press (page().getButton (LibClass::duplicatesId));
    auto* view = page().getDuplicatesView();
    ASSERT_NE (view, nullptr);

    const auto& groups = view->getGroups();
    // Two groups result: the identical copies of a, and the two different "Choir" programs that
    // share a name.
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0].kind, LibraryDuplicates::Group::identical);
    EXPECT_EQ (groups[0].positions, juce::Array<int> ({ 0, 3, 5 }));
    // "Twin" is also a name used by identical copies only: no name group for it.
    EXPECT_EQ (groups[1].kind, LibraryDuplicates::Group::sameName);
    EXPECT_EQ (groups[1].name, "Choir");
    EXPECT_EQ (groups[1].positions, juce::Array<int> ({ 2, 4 }));
    // The row text gives the kind, the name and the number of entries, here 3.
    EXPECT_EQ (view->rowText (0), "Identical: Twin (3)");

    saveScreenshot (snapshot (manager()), "library-duplicates");

    // Select Copies selects every entry of a group except its first, here positions 3 and 5.
    click (view->getButton (DuplicatesView::selectCopiesId), 5, 5);
    EXPECT_EQ (view->selectedPositions(), juce::Array<int> ({ 3, 5 }));
    // The delete question counts the selected programs. OK removes them from the library itself.
    click (view->getButton (DuplicatesView::deleteSelectedId), 5, 5);
    EXPECT_EQ (page().getDialog().getBox().getTitle(), "Delete 2 programs ?");
    answer (page().getDialog(), "OK");
    EXPECT_EQ (library().getPrograms(), (std::vector<ProgramRecord> { a, b, sameNameOne, sameNameTwo }));

    // Once the copies are gone, only the same-name group remains.
    ASSERT_EQ (view->getGroups().size(), 1u);
    EXPECT_EQ (view->getGroups()[0].kind, LibraryDuplicates::Group::sameName);
}

TEST_F (EditorLibraryWindow, DroppedFilesComeInWithTheQuestionsOfALoad)
{
    auto& dialog = page().getDialog();
    // Ninety-nine sample records as a bank file, plus a single-program file, a text file and a
    // 40-byte file of zeros.
    const auto bankFile = writeBytes (rig.folder.path().getChildFile ("drop.p12b"), ProgramFiles::bankFileBytes (sampleRecords (99), 2));
    const auto programFile = writeBytes (rig.folder.path().getChildFile ("one.syx"), ProgramFiles::programFileBytes (sampleRecord (200)));
    const auto notes = writeBytes (rig.folder.path().getChildFile ("notes.txt"), juce::MemoryBlock (10, true));
    const auto broken = writeBytes (rig.folder.path().getChildFile ("broken.p12p"), juce::MemoryBlock (40, true));

    // A drag of only a text file is refused. Adding one loadable file makes the whole drag
    // acceptable.
    EXPECT_FALSE (manager().isInterestedInFileDrag ({ notes.getFullPathName() }));
    EXPECT_TRUE (manager().isInterestedInFileDrag ({ notes.getFullPathName(), bankFile.getFullPathName() }));

    // Dropped on the preset bank page, the files still go into the library.
    click (manager().getPageButton (Lib_Manager_Comp::presetBankPage), 5, 5);
    // The drop switches to the library page. The text file is skipped, and the empty library takes
    // the 99 programs without a question.
    manager().filesDropped ({ bankFile.getFullPathName(), notes.getFullPathName() }, 500, 300);
    EXPECT_EQ (manager().getPage(), Lib_Manager_Comp::libraryPage);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (library().getPrograms(), sampleRecords (99));

    // Two files dropped together raise one append question. YES adds 99 + 1 programs, giving 199.
    manager().filesDropped ({ bankFile.getFullPathName(), programFile.getFullPathName() }, 500, 300);
    EXPECT_EQ (dialog.getBox().getTitle(), "Append Programs?");
    answer (dialog, "YES");
    EXPECT_EQ (library().size(), 199);
    // The single program is the last entry. It is compared by sound, so its last two bytes are not
    // checked.
    EXPECT_TRUE (sameSound (library().program (198), sampleRecord (200)));

    // A file that does not load is named with its reason; the others still come in.
    manager().filesDropped ({ broken.getFullPathName() }, 500, 300);
    // The broken file is named in the title with its reason. After OK the library still holds 199
    // programs.
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_TRUE (dialog.getBox().getTitle().startsWith ("broken.p12p: ")) << dialog.getBox().getTitle();
    answer (dialog, "OK");
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (library().size(), 199);
}

//==============================================================================
TEST_F (EditorLibraryWindow, PresetBankPageButtonsMenusAndStore)
{
    // Switching pages changes the title and hides the library page.
    click (manager().getPageButton (Lib_Manager_Comp::presetBankPage), 5, 5);
    EXPECT_EQ (manager().getTitle(), "PRESET BANK");
    EXPECT_FALSE (page().isVisible());
    auto& bankPage = presets();
    auto& entries = controller.getProgramBank();

    // A row makes its entry the host's program and the current program; nothing is sent.
    clickRow (bankPage.getList(), 12);
    // Clicking row 12 makes entry 12 the host's program and the current program. Nothing is sent,
    // and APPLY stays hidden.
    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_EQ (controller.currentProgramData(), entries.slotRecord (12));
    EXPECT_TRUE (receivedBeforeMarker().empty());
    EXPECT_FALSE (bankPage.getButton (Plugin_Bank::applyId)->isVisible());

    // SET CURRENT stores the current program, named, into the chosen entry.
    const auto current = named (60, "Before", 8);
    // The current program is named "Before". The store dialog starts with that name.
    controller.storeProgram (false, 0, 0, current);
    press (bankPage.getButton (Plugin_Bank::setCurrentId));
    auto& store = bankPage.getStoreDialog();
    ASSERT_TRUE (store.isVisible());
    EXPECT_EQ (store.getName(), "Before");
    // Entry 4 and a new name are chosen before OK.
    store.setEntry (4);
    store.getEditor().setText ("Stored Five");
    click (store.getOkButton(), 5, 5);
    // After OK the dialog is hidden and sits at (-100, -100) with a size of 50 by 50.
    EXPECT_FALSE (store.isVisible());
    EXPECT_EQ (store.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
    // Entry 4 holds the current program under the new name, with -1 passed as the category. Entry
    // 4 also becomes the host's program and the selected row.
    EXPECT_EQ (entries.slotRecord (4), ProgramLibrary::withName (current, "Stored Five", -1));
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (bankPage.getList().getSelectedRow(), 4);

    // SAVE: the preset bank and the single preset as the host's chunks.
    const auto savedBank = entries.allSlotData();
    // savedBank was taken before this save, so loading the file back later can be compared with
    // it.
    chosen = rig.folder.path().getChildFile ("bank.fxb");
    bankPage.handleSaveMenu (PresetBank::savePresetBankItem);
    EXPECT_EQ (kindsAsked.back(), FileMan::savePresetBank);
    // The bank file and the single preset are written where the chooser points, with the sizes
    // checked here.
    EXPECT_EQ (chosen.getSize(), 102430);
    chosen = rig.folder.path().getChildFile ("five.fxp");
    bankPage.handleSaveMenu (PresetBank::savePresetItem);
    EXPECT_EQ (kindsAsked.back(), FileMan::savePreset);
    EXPECT_EQ (chosen.getSize(), 1057);

    // LOAD from a bank of the instrument, then the preset bank file back.
    bankPage.handleLoadMenu (PresetBank::firstBankItem + 5);
    // Loading bank 5 from the instrument replaces all entries, and the list shows 99 rows.
    EXPECT_EQ (ProgramFiles::recordsOf (entries), bank (5));
    EXPECT_EQ (bankPage.getList().getListBox().getModel()->getNumRows(), 99);

    chosen = rig.folder.path().getChildFile ("bank.fxb");
    // Loading the saved bank file restores exactly the entries captured before it was written.
    bankPage.handleLoadMenu (PresetBank::presetBankItem);
    EXPECT_EQ (kindsAsked.back(), FileMan::loadPresetBank);
    EXPECT_EQ (entries.allSlotData(), savedBank);

    // RENAME of the selected row.
    clickRow (bankPage.getList(), 7);
    // RENAME acts on the selected row, row 7, and names it in the title.
    press (bankPage.getButton (Plugin_Bank::renameId));
    auto& dialog = bankPage.getDialog();
    EXPECT_EQ (dialog.getBox().getTitle(), "Rename " + entries.slotName (7) + " :");
    dialog.getBox().getEditor().setText ("Seventh");
    answer (dialog, "OK");
    EXPECT_EQ (entries.slotName (7), "Seventh");

    saveScreenshot (snapshot (manager()), "library-presetbank");

    // A preset file that is refused says why.
    chosen = writeBytes (rig.folder.path().getChildFile ("short.fxp"), juce::MemoryBlock (20, true));
    // A 20-byte preset file is refused with a message. After OK, entry 7 keeps its name.
    bankPage.handleLoadMenu (PresetBank::singlePresetItem);
    ASSERT_TRUE (dialog.isOpen());
    answer (dialog, "OK");
    EXPECT_EQ (entries.slotName (7), "Seventh");
}

//==============================================================================
TEST_F (EditorLibraryWindow, TheLibraryOutlivesTheEditorAndTwoInstancesKeepEachOthersAdditions)
{
    // Makes the record the owner's current program, then adds it through the target page's button
    // and confirms the name box. Plain click is used, so the button's visibility is not asserted.
    auto addCurrent = [this] (LibClass& target, const ProgramRecord& record, MidiCntrState& owner)
    {
        owner.storeProgram (false, 0, 0, record);
        click (*target.getButton (LibClass::addCurrentId), 5, 5);
        answer (target.getDialog(), "OK");
    };

    const auto fromA = named (71, "From A", 1), fromB = named (72, "From B", 2), secondA = named (73, "Again A", 3);
    addCurrent (page(), fromA, controller);

    // A second plug-in instance on the same data folder, with its own editor and window.
    VirtualMidiService otherService;
    // A second processor with its own MIDI service but the same data folder as the first.
    TonvexAudioProcessor other { otherService, rig.folder.path() };
    auto otherEditor = std::make_unique<MainComp> (other);
    // Opens the window directly rather than through the editor's library button.
    otherEditor->openLibraryWindow();
    auto& otherPage = otherEditor->getLibraryWindow()->getManager().getLibraryPage();
    // On opening, the second instance already holds A's addition, read from the shared folder.
    EXPECT_EQ (otherPage.getLibrary().getPrograms(), std::vector<ProgramRecord> { fromA });

    // Each adds without having seen the other's addition.
    addCurrent (otherPage, fromB, other.getController());
    addCurrent (page(), secondA, controller);

    const std::vector<ProgramRecord> all { fromA, secondA, fromB };
    auto sorted = [] (std::vector<ProgramRecord> v) { std::sort (v.begin(), v.end()); return v; };
    // The order across the two instances is not fixed by the test, so both sides are compared
    // sorted.
    EXPECT_EQ (sorted (library().getPrograms()), sorted (all));
    // The other instance picks up the missing addition while events are pumped, within the 5000
    // wait.
    EXPECT_TRUE (pumpUntil ([&] { return sorted (otherPage.getLibrary().getPrograms()) == sorted (all); }, 5000));
    EXPECT_EQ (otherPage.getSizeText(), "Size: 3");

    // A deletion in one reaches the other.
    clickRow (page().getList(), 0);
    // Deleting row 0 in A leaves two programs, and the other instance follows.
    click (*page().getButton (LibClass::deleteId), 5, 5);
    answer (page().getDialog(), "OK");
    EXPECT_TRUE (pumpUntil ([&] { return otherPage.getLibrary().size() == 2; }, 5000));

    // A question names its program by place: while it is open, the other's changes wait.
    ASSERT_EQ (library().getPrograms(), (std::vector<ProgramRecord> { secondA, fromB }));
    // A's library is {secondA, fromB}. A selects row 1, fromB, and leaves its delete question
    // open.
    clickRow (page().getList(), 1);
    click (*page().getButton (LibClass::deleteId), 5, 5);
    clickRow (otherPage.getList(), 0);
    click (*otherPage.getButton (LibClass::deleteId), 5, 5);
    // Meanwhile the other instance deletes its row 0 and adds fromB2.
    answer (otherPage.getDialog(), "OK");
    const auto fromB2 = named (74, "From B2", 4);
    addCurrent (otherPage, fromB2, other.getController());
    pump (1500);
    // Answering only now still deletes fromB, the program named when the question opened. Only
    // fromB2 remains, because the other's changes waited for the question.
    answer (page().getDialog(), "OK");
    EXPECT_EQ (library().getPrograms(), std::vector<ProgramRecord> { fromB2 });

    // Closing both editors and opening one again brings the library back.
    otherEditor.reset();
    const auto kept = library().getPrograms();
    // The editor is destroyed and rebuilt on the same processor, and the library it shows is
    // unchanged.
    main.reset();
    openEditor();
    EXPECT_EQ (library().getPrograms(), kept);

    // A fresh ProgramLibrary reading the data folder's file sees the same programs.
    ProgramLibrary reread { rig.folder.path() };
    ASSERT_TRUE (reread.loadDataFolderFile().wasOk());
    EXPECT_EQ (reread.getPrograms(), kept);
}

TEST_F (EditorLibraryWindow, ScreenshotsOfBothPages)
{
    page().handleLoadMenu (ProgramLibrary::fromFirstBank);
    // Row 2 is selected, so the screenshot shows a selection.
    clickRow (page().getList(), 2);
    saveScreenshot (snapshot (manager()), "library-page");

    // The library is non-empty, so the append question opens. It is captured and then cancelled,
    // leaving the library unchanged.
    page().handleLoadMenu (ProgramLibrary::fromFirstBank + 4);
    saveScreenshot (snapshot (manager()), "library-append-question");
    answer (page().getDialog(), "CANCEL");

    click (manager().getPageButton (Lib_Manager_Comp::presetBankPage), 5, 5);
    // SET CURRENT opens the store dialog for the screenshot. CANCEL hides it again.
    press (presets().getButton (Plugin_Bank::setCurrentId));
    saveScreenshot (snapshot (manager()), "library-store-dialog");
    click (presets().getStoreDialog().getCancelButton(), 5, 5);
    EXPECT_FALSE (presets().getStoreDialog().isVisible());

    // The tool buttons: DONE hides the window, the library button shows it again.
    press (presets().getButton (Plugin_Bank::doneId));
    // DONE hides the window, and the editor's library button shows it again.
    EXPECT_FALSE (main->getLibraryWindow()->isVisible());
    click (main->getEditorPanel().getLibraryButton(), 10, 10);
    EXPECT_TRUE (main->getLibraryWindow()->isVisible());
}
