// The bank view, the write dialog and the bank transfers, driven through the
// window against the simulated instrument: what the grids show, what reaches
// the instrument, what both sides hold afterwards, and screenshots.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "editor/MainComp.h"
#include "editor/librarian/StsFile.h"
#include "host/TonvexAudioProcessor.h"
#include "library/FileMan.h"
#include "model/DSI_Program.h"
#include "model/FactoryBanks.h"

using namespace EditorTest;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Starts from a default DSI_Program, sets its name, copies its bytes into a record and
    // overwrites the category byte, giving records that differ by name and category.
    ProgramRecord namedProgram (const juce::String& name, int category)
    {
        DSI_Program program;
        program.setName (name);
        auto record = recordFromBytes (program.getData().getData(), program.getData().getSize());
        record[ProgramFormat::categoryOffset] = (juce::uint8) category;
        return record;
    }

    // The name comes back as stored, possibly space-padded, which is why callers trimEnd before
    // comparing.
    juce::String nameOf (const ProgramRecord& record)
    {
        DSI_Program program;
        program.setData (record.data(), record.size());
        return program.nameText();
    }

    // Sets the display area MainComp uses for its layout and restores an empty area on
    // destruction, so later tests don't inherit it.
    struct ScopedDisplay
    {
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    // Dumps are told apart by total length and the command byte at index 3.
    bool isEditBufferDump (const Bytes& m) { return m.size() == (size_t) ProgramFormat::editBufferMessageSize && m[3] == 0x03; }
    bool isProgramDump (const Bytes& m)    { return m.size() == (size_t) ProgramFormat::programDumpSize && m[3] == 0x02; }
    // The exact global request bytes, used by receivedUpToMarker as an end marker.
    bool isGlobalRequest (const Bytes& m)  { return m == Bytes { 0xF0, 0x01, 0x2B, 0x0E, 0xF7 }; }

    //==============================================================================
    /** The editor's main component against the simulated instrument, on-line. */
    struct BankView : public ::testing::Test
    {
        // Waits up to 5 s for the online status, pumps once more, then clears what the simulator
        // received, so each test sees only its own traffic.
        BankView()
        {
            EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
            pump();
            rig.simulator.clearReceivedMessages();
        }

        // The 50 ms pump lets the click's asynchronous work, and any messages it starts, run
        // before the test looks.
        void clickFunction (int id)
        {
            main.getEditorPanel().getAppBar().getFunctionButton (id)->getChildButton()->triggerClick();
            pump (50);
        }

        void click (StsBut& button)
        {
            button.getChildButton()->triggerClick();
            pump (50);
        }

        /** The grid's y for row r of the rows shown. */
        static int rowY (int shownRow) { return shownRow * StsGrid::rowHeight + 10; }

        /** Sends a global request and waits until the instrument has it: everything the
            controller sent before it has arrived too. */
        std::vector<Bytes> receivedUpToMarker()
        {
            // The marker relies on messages arriving in the order they were sent: once the global
            // request is the last one received, everything sent earlier has arrived, and popping
            // it leaves only the test's own messages.
            controller.sendRequest (MidiCntrState::globalRequest, 0, 0);
            EXPECT_TRUE (DeviceRig::waitUntil ([&]
            {
                const auto all = rig.received();
                return ! all.empty() && isGlobalRequest (all.back());
            }));
            auto all = rig.received();
            all.pop_back();
            return all;
        }

        /** Waits until the progress box shows a message (a check's outcome, a missing program). */
        juce::String waitForMessage (int timeoutMs = 20000)
        {
            // Gives an empty string if the box never appears or shows no message before the
            // timeout.
            pumpUntil ([&] { auto* bar = main.getProgressBar(); return bar != nullptr && bar->getMessage().isNotEmpty(); }, timeoutMs);
            auto* bar = main.getProgressBar();
            return bar != nullptr ? bar->getMessage() : juce::String();
        }

        // Members are built in declaration order, and that order is needed: the display area is
        // set before main lays out, the rig exists before the processor uses its service and
        // folder, and main and grid come from the processor. They are destroyed in reverse, so the
        // display area is reset last.
        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        MainComp main { processor };
        StsGrid& grid = main.getBankComp().getGrid();
    };
}

//==============================================================================
TEST_F (BankView, BanksOpensTheViewOnTheCurrentSlotWithTheKeyboardBelowAndClosesAgain)
{
    // Bank 5, slot 40, which the grid must select and scroll into view.
    controller.setCurrentBank (5);
    controller.setCurrentProgramNumber (40);
    clickFunction (AppBar::banksId);

    ASSERT_TRUE (main.isBankViewShown());
    auto& view = main.getBankComp();
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (main.getEditorPanel().getHeight(), EditorPanel::topBarHeight);
    // The view fills the space between the 54 px top bar and the keyboard: its height is 730 − 54
    // − keyboardHeight.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 54, 1200, 730 - 54 - MainComp::keyboardHeight));
    EXPECT_EQ (main.getKeyboardArea().getY(), view.getBottom());
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (202, 50, 350, 414));

    EXPECT_EQ (grid.getContentMode(), StsGrid::bankMode);
    EXPECT_EQ (grid.getContentValue(), 5);
    EXPECT_EQ (grid.getSelectedRow(), 40);
    EXPECT_LE (grid.getTopRow(), 40);
    // Row 40 lies in the window from the top row up to, but not including, top row + fullRows.
    EXPECT_GT (grid.getTopRow() + grid.fullRows(), 40) << "the current slot is in sight";
    EXPECT_TRUE (view.getBankButton (5).getState());
    // The fixture cleared the received list, so any message here came from the BANKS click.
    EXPECT_TRUE (rig.received().empty()) << "opening the view selects nothing on the instrument";

    click (view.getOkButton());
    EXPECT_FALSE (main.isBankViewShown());
    // With the view closed, the editor panel returns to 710 px and the keyboard starts right below
    // it.
    EXPECT_EQ (main.getEditorPanel().getHeight(), 710);
    EXPECT_EQ (main.getKeyboardArea().getY(), 710);

    clickFunction (AppBar::banksId);
    EXPECT_TRUE (main.isBankViewShown());
    // Page tab index 2 is clicked directly, and the pump lets the view switch happen.
    main.getEditorPanel().getAppBar().getPageTabs()[2]->getChildButton()->triggerClick();
    pump (50);
    EXPECT_FALSE (main.isBankViewShown()) << "a page tab brings the pages back";
}

TEST_F (BankView, GridEdgeCases)
{
    // A grid on its own, outside main, whose command callback records the selected slot and
    // command of each report.
    StsGrid g (controller);
    g.setBounds (0, 0, 350, 460);
    std::vector<std::pair<int, int>> reports;
    g.onGridCommand = [&] (StsGrid& s) { reports.push_back ({ s.getSelectedSlot(), s.getCommand() }); };

    g.setGridContent (StsGrid::bankMode, 5);
    // Bank content lists all 99 slots; a 460 px height fits 10 full rows.
    EXPECT_EQ (g.getRowCount(), 99);
    EXPECT_EQ (g.fullRows(), 10);
    // Content value 5 is labelled F2, and row r shows slot r + 1 in 1-based form.
    EXPECT_EQ (LCD_Comp::locationText (g.rowBank (0), g.rowSlot (0)), juce::String ("F2 P 1"));
    EXPECT_EQ (LCD_Comp::locationText (g.rowBank (98), g.rowSlot (98)), juce::String ("F2 P 99"));

    // Scrolling past the end clamps the top row to 99 − 10 = 89.
    g.setScrollPosition (500);
    EXPECT_EQ (g.getTopRow(), 89) << "row 98 is the last one shown";
    // One wheel step up moves the top row up by one; two steps down stop at the clamp again.
    wheel (g, 1.0f);
    EXPECT_EQ (g.getTopRow(), 88);
    wheel (g, -1.0f);
    wheel (g, -1.0f);
    EXPECT_EQ (g.getTopRow(), 89);
    g.scrollToRow (-3);
    // A negative target row leaves the top row at 89.
    EXPECT_EQ (g.getTopRow(), 89);

    // The scroll bar: dragging its thumb to the bottom shows the last rows, to the top the first.
    press (g, 340, 40);
    // The thumb is grabbed at x = 340, inside the grid's right edge, and dragged down past the
    // bottom, then to the top.
    drag (g, 340, 500, { 340, 40 });
    EXPECT_EQ (g.getTopRow(), 89);
    drag (g, 340, 0, { 340, 40 });
    EXPECT_EQ (g.getTopRow(), 0);

    struct Click { int x; int command; };
    // Each press at y = 100 with the extra flag set reports slot 2 twice: first with '[', then
    // with 'Z' at x = 149 or 'X' at x = 150, so the column changes at 150.
    for (const auto& c : { Click { 149, 'Z' }, Click { 150, 'X' } })
    {
        reports.clear();
        press (g, c.x, 100, true);
        ASSERT_EQ (reports.size(), (size_t) 2) << c.x;
        EXPECT_EQ (reports[0], std::make_pair (2, (int) '['));
        EXPECT_EQ (reports[1], std::make_pair (2, c.command));
    }

    // fixedName keeps the first 16 characters and pads shorter names with spaces to 16, so "Pad"
    // gets 13 spaces.
    EXPECT_EQ (WriteSnd::fixedName ("Twenty Characters!!!"), juce::String ("Twenty Character"));
    EXPECT_EQ (WriteSnd::fixedName ("Pad"), juce::String ("Pad") + juce::String::repeatedString (" ", 13));
}

TEST_F (BankView, CategoryButtonsListOnlyMatchingUserBankSlots)
{
    // All categories are cleared first so that only the slots set below match category 7.
    for (int b = 0; b < MidiCntrState::numBanks; ++b)
        for (int p = 0; p < MidiCntrState::numSlots; ++p)
            controller.getBank (b).setSlotCategory (p, 0);

    const std::vector<std::pair<int, int>> bells = { { 0, 7 }, { 0, 98 }, { 2, 0 }, { 3, 50 } };
    for (auto [b, p] : bells)
        controller.getBank (b).setSlotCategory (p, 7);
    // The expected rows follow bank, then slot order, and include only banks 0–3.
    controller.getBank (4).setSlotCategory (3, 7);     // a factory program is not listed

    clickFunction (AppBar::banksId);
    auto& view = main.getBankComp();
    click (view.getCategoryButton (7));

    ASSERT_EQ (grid.getContentMode(), StsGrid::categoryMode);
    ASSERT_EQ (grid.getRowCount(), (int) bells.size());
    for (int r = 0; r < grid.getRowCount(); ++r)
        EXPECT_EQ (std::make_pair (grid.rowBank (r), grid.rowSlot (r)), bells[(size_t) r]) << r;

    EXPECT_TRUE (view.getCategoryButton (7).getState());
    EXPECT_FALSE (view.getBankButton (0).getState());

    // y = 400 is below the four rows, so the last row, 3, is selected.
    press (grid, 60, 400);
    EXPECT_EQ (grid.getSelectedRow(), 3) << "a press below the last row selects the last row";

    click (view.getCategoryButton (8));
    // An empty category shows no rows, and a press then selects nothing (-1).
    EXPECT_EQ (grid.getRowCount(), 0);
    press (grid, 60, 10);
    EXPECT_EQ (grid.getSelectedRow(), -1);
}

//==============================================================================
TEST_F (BankView, AClickSelectsTheProgramOnTheInstrumentOrLoadsThePluginsCopy)
{
    clickFunction (AppBar::banksId);
    click (main.getBankComp().getBankButton (1));
    // Cleared after the bank button so that only the row press's messages count.
    rig.simulator.clearReceivedMessages();

    press (grid, 60, rowY (3));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.currentProgram() == 3; }, 3000));
    EXPECT_EQ (rig.simulator.currentBank(), 1);
    // The program number is bank × 99 + slot: 1 × 99 + 3 = 102.
    EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 99 + 3);
    EXPECT_EQ (controller.currentProgramData(), controller.getBank (1).slotRecord (3));

    // "Use Loaded Data": the plug-in's copy becomes the program; the instrument hears nothing.
    controller.getBank (1).storeSlot (6, namedProgram ("Only Here", 4));
    // The switch is pressed at (5, 7), inside it, and the assert confirms the controller flag
    // followed.
    press (main.getBankComp().getUseLoadedDataSwitch(), 5, 7);
    ASSERT_TRUE (controller.useLoadedData);
    rig.simulator.clearReceivedMessages();

    press (grid, 60, rowY (6));
    EXPECT_TRUE (pumpUntil ([&] { return nameOf (controller.currentProgramData()).trimEnd() == "Only Here"; }, 3000));
    EXPECT_TRUE (pumpUntil ([&] { return main.getEditorPanel().getDisplay().getName() == "Only Here"; }));
    // No message before the marker: loading the plug-in's copy sends nothing.
    EXPECT_TRUE (receivedUpToMarker().empty());
}

TEST_F (BankView, AuditionSendsTheEditBufferOnlyAndOneClickBringsTheEditsBack)
{
    // Changes the current program so it no longer matches any stored slot, which lets the Back
    // button show it returns.
    controller.applyEdit ({ ProgramEdit::Origin::editor, 1, 61 });         // an edit of the current program
    pump (50);
    const auto edited = controller.currentProgramData();
    // A copy of the instrument's stored slot, to show that auditioning writes nothing into the
    // instrument's memory.
    const auto instrumentBank = rig.simulator.program (0, 4);

    clickFunction (AppBar::banksId);
    auto& view = main.getBankComp();
    EXPECT_FALSE (view.getBackButton().isEnabled());
    rig.simulator.clearReceivedMessages();

    press (grid, 60, rowY (4));
    // Press, then a double click on row 4; the pump outlasts the double-click timeout so pending
    // click handling has run before the messages are read.
    grid.mouseDoubleClick (mouseAt (grid, { 60, rowY (4) }));
    pump (juce::MouseEvent::getDoubleClickTimeout() + 100);

    const auto sent = receivedUpToMarker();
    ASSERT_EQ (sent.size(), (size_t) 1) << "only the edit buffer: no bank select, no program change, no write";
    EXPECT_TRUE (isEditBufferDump (sent[0]));
    EXPECT_EQ (rig.simulator.editBuffer(), controller.getBank (0).slotRecord (4));
    EXPECT_EQ (rig.simulator.program (0, 4), instrumentBank);
    // The location stays at program number 0 while the sound and the editor show slot 4.
    EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 0) << "the location stays";
    EXPECT_EQ (controller.currentProgramData(), controller.getBank (0).slotRecord (4)) << "the editor shows what is heard";
    EXPECT_TRUE (view.getBackButton().isEnabled());

    // The arrow keys audition the next slot, with the test note when it is on.
    press (view.getTestNoteSwitch(), 5, 7);
    // Note 64, length 100; the down key then moves to row 5, sends its edit buffer, plays note-on
    // 0x90 64 100 and later note-off 0x80 64 0.
    view.chooseTestNote (64);
    view.chooseTestLength (100);
    rig.simulator.clearReceivedMessages();
    EXPECT_TRUE (grid.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (grid.getSelectedRow(), 5);
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == controller.getBank (0).slotRecord (5); }, 3000));
    EXPECT_TRUE (pumpUntil ([&]
    {
        const auto all = rig.received();
        return std::any_of (all.begin(), all.end(), [] (const Bytes& m) { return m == Bytes { 0x80, 64, 0 }; });
    }, 3000));
    const auto withNote = rig.received();
    // At least the dump, the note-on and the note-off, in that order at the front.
    ASSERT_GE (withNote.size(), (size_t) 3);
    EXPECT_TRUE (isEditBufferDump (withNote[0]));
    EXPECT_EQ (withNote[1], (Bytes { 0x90, 64, 100 }));

    // Back sends the edited program again and disables itself until the next audition.
    click (view.getBackButton());
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == edited; }, 3000));
    EXPECT_EQ (controller.currentProgramData(), edited);
    EXPECT_FALSE (view.getBackButton().isEnabled());
}

//==============================================================================
TEST_F (BankView, ReceivingAllUserBanksTakesEveryProgramByteForByte)
{
    // Each of the first four banks gets a letter per bank and a digit per slot in its first two
    // name bytes, so the received records can be checked byte for byte.
    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < MidiCntrState::numSlots; ++p)
        {
            auto record = rig.simulator.program (b, p);
            record[(size_t) ProgramFormat::nameOffset] = (juce::uint8) ('A' + b);
            record[(size_t) (ProgramFormat::nameOffset + 1)] = (juce::uint8) ('0' + p % 10);
            rig.simulator.storeProgram (b, p, record);
        }

    const auto current = controller.currentProgramData();
    clickFunction (AppBar::banksId);
    // Menu item 200 receives all user banks, as the progress box title shows.
    main.getBankActions().handleTransferMenu (200);

    auto* bar = main.getProgressBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getTitle(), juce::String ("Receiving All User Banks"));
    // The box closes when the reception ends; 60 s allows for 4 × 99 programs.
    EXPECT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }, 60000));

    for (int b = 0; b < 4; ++b)
        for (int p = 0; p < MidiCntrState::numSlots; ++p)
            ASSERT_EQ (controller.getBank (b).slotRecord (p), rig.simulator.program (b, p)) << b << " " << p;

    EXPECT_EQ (controller.currentProgramData(), current) << "a reception leaves the current program alone";
}

TEST_F (BankView, CancellingAReceptionHalfWayKeepsWhatArrivedAndStopsAsking)
{
    // Paced answers make the reception slow enough to cancel after the third program of U1.
    rig.simulator.setPaced (true);
    const auto current = controller.currentProgramData();
    const auto secondBank = controller.getBank (1).allSlotData();
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        rig.simulator.storeProgram (0, p, namedProgram ("Sent " + juce::String (p), 2));

    clickFunction (AppBar::banksId);
    main.getBankActions().handleTransferMenu (200);
    ASSERT_TRUE (pumpUntil ([&] { auto* bar = main.getProgressBar(); return bar != nullptr && bar->getText() == "U1:3"; }, 20000));

    main.getProgressBar()->getCancelButton().getChildButton()->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }));
    EXPECT_FALSE (controller.isReceivingBanks());

    // The answer still on its way is stored in its slot and does not become the program.
    receivedUpToMarker();
    EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
    // Slots 0–2 arrived before the cancel; slot 10 was never asked for.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (controller.getBank (0).slotName (p), "Sent " + juce::String (p));
    EXPECT_NE (controller.getBank (0).slotName (10), juce::String ("Sent 10"));
    EXPECT_EQ (controller.getBank (1).allSlotData(), secondBank);
    EXPECT_EQ (controller.currentProgramData(), current);

    const auto requests = rig.received();
    // Program requests are 7-byte messages with 0x05 at index 3; a few may be in flight when the
    // cancel lands, but no more may follow it.
    const auto asked = std::count_if (requests.begin(), requests.end(), [] (const Bytes& m) { return m.size() == 7 && m[3] == 0x05; });
    EXPECT_LE (asked, 5) << "no request after the cancel";
}

TEST_F (BankView, TransmittingABankWritesItIntoTheInstrumentAndTheCheckConfirmsIt)
{
    // A 3 ms dump interval keeps 99 dumps short.
    controller.getTransmitter().setDumpIntervalMs (3.0);
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        controller.getBank (1).storeSlot (p, namedProgram ("Mine " + juce::String (p), p % 26));

    clickFunction (AppBar::banksId);
    auto& view = main.getBankComp();
    click (view.getBankButton (1));
    press (view.getCheckAfterSendingSwitch(), 5, 7);
    ASSERT_TRUE (view.isCheckAfterSendingOn());

    main.getBankActions().handleTransferMenu (102);        // "Transmit Program User Bank 2 to:" "User Bank 3"
    ASSERT_NE (main.getProgressBar(), nullptr);
    EXPECT_EQ (main.getProgressBar()->getTitle(), juce::String ("Sending User Bank 2 to User Bank 3"));

    // With the check switch on, the transfer ends with the check's report in the progress box.
    EXPECT_EQ (waitForMessage (60000), juce::String ("Checked 99 programs: the instrument holds exactly what was sent."));
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        ASSERT_EQ (rig.simulator.program (2, p), controller.getBank (1).slotRecord (p)) << p;

    const auto all = rig.received();
    // Exactly 99 program dumps, one per slot, and no repeats.
    EXPECT_EQ (std::count_if (all.begin(), all.end(), isProgramDump), 99);

    // Choice 1 dismisses the report.
    main.getProgressBar()->getChoiceButton (1).getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }));
}

//==============================================================================
TEST_F (BankView, WriteStoresRenamedProgramOnBothSidesAndTheCheckReportsAFaultySlot)
{
    // Both cases run in one fixture; setFaultySlot (2, 16) makes the simulator keep a wrong copy
    // of U3 P 17, and -1 turns that off.
    struct Case { bool faulty; const char* report; };

    for (const auto& c : { Case { false, "Checked: the instrument holds exactly what was sent." },
                           Case { true, "U3 P 17 differs from what was sent." } })
    {
        SCOPED_TRACE (c.faulty ? "faulty" : "faithful");
        rig.simulator.setFaultySlot (c.faulty ? 2 : -1, 16);
        controller.setCurrentBank (0);
        controller.setCurrentProgramNumber (0);
        // A known program in U1 P 1, then an edit, so the written data is the edited one.
        controller.storeProgram (false, 0, 0, namedProgram ("Before Write", 3));
        controller.applyEdit ({ ProgramEdit::Origin::editor, 1, 55 });
        pump (50);
        const auto edited = controller.currentProgramData();

        clickFunction (AppBar::writeId);
        auto* dialog = main.getWriteDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getDisplay().getLocation(), juce::String ("U1 P 1"));
        EXPECT_TRUE (dialog->getCheckSwitch().getState()) << "checked by default";

        click (dialog->getBankButton (2));
        // Sixteen down keys move from slot 0 to slot 16, shown 1-based as U3 P 17.
        for (int i = 0; i < 16; ++i)
            dialog->getGrid().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (dialog->getDisplay().getLocation(), juce::String ("U3 P 17"));

        // (50, 32) lands on the name in the display, which opens the rename box.
        press (dialog->getDisplay(), 50, 32);                  // the name: the rename box opens
        ASSERT_NE (dialog->getRename(), nullptr);
        auto& editor = dialog->getRename()->getEditor();
        editor.setText ("Night Choir Extended", false);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (pumpUntil ([&] { return dialog->getRename() == nullptr; }));
        // The 20-character name is cut to 16 by the same rule as fixedName.
        EXPECT_EQ (dialog->getName(), juce::String ("Night Choir Exte"));
        EXPECT_EQ (dialog->getDisplay().getName(), juce::String ("Night Choir Exte"));

        // Return writes and closes the dialog at once; the check then runs on its own.
        EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (main.getWriteDialog(), nullptr);

        EXPECT_EQ (waitForMessage(), juce::String (c.report));
        auto expected = edited;
        // Expected data is the edited program with its 16 name bytes replaced by the new name.
        for (int i = 0; i < 16; ++i)
            expected[(size_t) (ProgramFormat::nameOffset + i)] = (juce::uint8) juce::String ("Night Choir Exte")[i];

        EXPECT_EQ (controller.getBank (2).slotRecord (16), expected);
        EXPECT_EQ (controller.currentProgramData(), expected);
        // 2 × 99 + 16 = 214; the written slot becomes the current location on both sides.
        EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 2 * 99 + 16);
        EXPECT_EQ (rig.simulator.currentBank(), 2);
        EXPECT_EQ (rig.simulator.currentProgram(), 16);
        // The simulator holds the written bytes only when the fault is off.
        EXPECT_EQ (rig.simulator.program (2, 16) == expected, ! c.faulty);

        // The report is dismissed so the next case starts with no progress box.
        click (main.getProgressBar()->getChoiceButton (1));
        ASSERT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }));
    }
}

TEST_F (BankView, EscapeCancelsTheWriteDialogAndItsRenameBox)
{
    clickFunction (AppBar::writeId);
    auto* dialog = main.getWriteDialog();
    ASSERT_NE (dialog, nullptr);

    press (dialog->getDisplay(), 50, 32);
    ASSERT_NE (dialog->getRename(), nullptr);
    dialog->getRename()->getEditor().setText ("Not Taken", false);
    dialog->getRename()->getEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpUntil ([&] { return dialog->getRename() == nullptr; }));
    // Escape drops the typed name and keeps the old one.
    EXPECT_NE (dialog->getName().trimEnd(), juce::String ("Not Taken"));

    clickFunction (AppBar::banksId);
    EXPECT_FALSE (main.isBankViewShown()) << "BANKS waits while the write dialog is up";

    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (main.getWriteDialog(), nullptr);
    // Cancelling the dialog sent nothing to the instrument.
    EXPECT_TRUE (receivedUpToMarker().empty());
}

//==============================================================================
TEST_F (BankView, SendMenuSendsTheProgramToTheEditBuffer)
{
    controller.storeProgram (false, 0, 0, namedProgram ("Sent Current", 5));
    // The preset index picks the program-bank slot that send item 2 uses.
    controller.presetIndex = 2;
    controller.getProgramBank().storeSlot (2, namedProgram ("Sent Preset", 6));

    struct Case { int item; const char* name; };
    for (const auto& c : { Case { 1, "Sent Current" }, Case { 2, "Sent Preset" } })
    {
        rig.simulator.clearReceivedMessages();
        main.getMenus().handleSendMenu (c.item);
        const auto sent = receivedUpToMarker();
        // Each send item produces exactly one edit-buffer dump and no other message.
        ASSERT_EQ (sent.size(), (size_t) 1) << c.item;
        EXPECT_TRUE (isEditBufferDump (sent[0]));
        EXPECT_EQ (nameOf (rig.simulator.editBuffer()).trimEnd(), juce::String (c.name));
    }
}

TEST_F (BankView, BankUtilityAndBankFilesFillUserBanks)
{
    clickFunction (AppBar::banksId);
    auto& actions = main.getBankActions();

    actions.handleBankUtilityMenu (101);                   // factory presets into user bank 2
    const auto* factory = FactoryBanks::factoryBank (1);
    ASSERT_NE (factory, nullptr);
    // The bank must equal factory table 1 byte for byte over a whole bank's length.
    EXPECT_EQ (controller.getBank (1).allSlotData(), juce::MemoryBlock (factory, (size_t) ProgramFormat::bankBytes));

    controller.setCurrentBank (1);
    actions.handleBankUtilityMenu (99);                    // initialise the current user bank
    for (int p : { 0, 50, 98 })
        EXPECT_EQ (controller.getBank (1).slotRecord (p), initProgram());

    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        controller.getBank (2).storeSlot (p, namedProgram ("Filed " + juce::String (p), 9));

    juce::TemporaryFile bankFile (".p12b");
    // The chooser stub returns the temporary file, so no file dialog opens.
    main.getFileMan().setChooser ([&] (int, const juce::File&) { return bankFile.getFile(); });
    actions.handleBankFileMenu (202);                      // save U3
    ASSERT_TRUE (pumpUntil ([&] { return bankFile.getFile().getSize() > 0; }));
    // The load is done once slot 98's name has arrived in U4.
    actions.handleBankFileMenu (103);                      // load it into U4
    const bool loaded = pumpUntil ([&] { return controller.getBank (3).slotName (98) == "Filed 98"; });
    // The stub is removed before the assert so a failure doesn't leave it installed.
    main.getFileMan().setChooser ({});

    ASSERT_TRUE (loaded);
    EXPECT_EQ (controller.getBank (3).allSlotData(), controller.getBank (2).allSlotData());
    EXPECT_TRUE (receivedUpToMarker().empty()) << "files and utilities stay in the plug-in";
}

//==============================================================================
TEST_F (BankView, ScreenshotsOfTheBankViewTheWriteDialogAndTheTransferBox)
{
    controller.setCurrentBank (0);
    controller.setCurrentProgramNumber (2);
    clickFunction (AppBar::banksId);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "bank-view"));

    click (main.getBankComp().getCategoryButton (1));
    EXPECT_TRUE (saveScreenshot (snapshot (main), "bank-view-category"));
    main.showBankView (false);

    clickFunction (AppBar::writeId);
    ASSERT_NE (main.getWriteDialog(), nullptr);
    press (main.getWriteDialog()->getDisplay(), 50, 32);
    EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-write"));
    main.showWriteDialog (false);

    // A silent simulator never answers, so progress and end come only from the injected events.
    rig.simulator.setSilent (true);
    main.startTransfer (MidiCntrState::allUserBanks, 0);
    // Bank 1, slot 57 in 0-based form; the missing event for slot 58 below shows as U2 P 59.
    main.handleDeviceEvent (DeviceEvent::transferProgress (1, 57));
    EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-progress-receive"));

    main.handleDeviceEvent (DeviceEvent::transferMissing (1, 58));
    main.handleDeviceEvent (DeviceEvent::transferEnd());
    // The progress box stays up after the end event because a missing program is still waiting for
    // an answer.
    ASSERT_NE (main.getProgressBar(), nullptr) << "the question stays up after the reception stopped";
    EXPECT_EQ (main.getProgressBar()->getMessage().upToFirstOccurrenceOf (":", false, false),
               juce::String ("U2 P 59 did not arrive"));
    EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-missing-program"));
    main.endTransfer();

    // Two check entries for bank 2, slots 16 and 17; skipping both silent slots leaves a report
    // naming them in 1-based form.
    main.getTransfers().startCheck ({ { 2, 16, initProgram() }, { 2, 17, initProgram() } });
    controller.getCheck().skipSilentSlot();
    controller.getCheck().skipSilentSlot();
    EXPECT_EQ (waitForMessage(), juce::String ("No answer for U3 P 17, U3 P 18."));
    EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-check-report"));
    main.endTransfer();
}

TEST (BankViewOffline, TransmittingWithNoOutputOpenSaysNothingWasSent)
{
    ScopedDisplay display ({ 0, 0, 1920, 1200 });
    DeviceRig::SimulatedRig rig (false);
    // A port file naming NONE for both ports, so there is no open output.
    rig.folder.write (PortFile::fileName, DeviceRig::portFileBytes ("NONE", "NONE"));
    TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    MainComp main { processor };

    // Item 300 asks for a transmit; with no output the box reports that nothing was sent and the
    // transmitter stays idle.
    main.getBankActions().handleTransferMenu (300);
    ASSERT_NE (main.getProgressBar(), nullptr);
    EXPECT_TRUE (main.getProgressBar()->getMessage().startsWith ("Nothing was sent: no MIDI output is open."));
    EXPECT_FALSE (processor.getController().getTransmitter().isSending());

    main.getProgressBar()->getChoiceButton (1).getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }));
}

//==============================================================================
TEST_F (BankView, AProgramThatDoesNotArriveIsNamedAndEitherAskedForAgainOrLeftOut)
{
    // Choice 1 asks for the missing program again once the simulator answers; choice 2 leaves slot
    // 0 as it was. The a/b suffix makes the second case's programs differ from the first case's.
    struct Case { int choice; bool firstReceived; };

    for (const auto& c : { Case { 1, true }, Case { 2, false } })
    {
        SCOPED_TRACE (c.choice == 1 ? "ask again" : "go on without it");
        for (int p = 0; p < MidiCntrState::numSlots; ++p)
            rig.simulator.storeProgram (1, p, namedProgram ("Second " + juce::String (p) + (c.firstReceived ? "a" : "b"), 3));
        const auto before = controller.getBank (1).slotRecord (0);

        // The instrument drops every answer: the first program stays missing after the retries.
        rig.simulator.setSilent (true);
        clickFunction (AppBar::banksId);
        // Item 2 receives user bank 2, as the reported location U2 P 1 shows.
        main.getBankActions().handleTransferMenu (2);
        EXPECT_EQ (waitForMessage (60000).upToFirstOccurrenceOf (":", false, false), juce::String ("U2 P 1 did not arrive"));
        ASSERT_NE (main.getProgressBar(), nullptr);
        EXPECT_EQ (main.getProgressBar()->getChoiceButton (1).getText(), juce::String ("ASK AGAIN"));
        EXPECT_EQ (main.getProgressBar()->getChoiceButton (2).getText(), juce::String ("GO ON WITHOUT IT"));

        rig.simulator.setSilent (false);
        click (main.getProgressBar()->getChoiceButton (c.choice));
        ASSERT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }, 60000));

        // Slots 1–98 arrive in both cases; only slot 0 depends on the choice.
        for (int p = 1; p < MidiCntrState::numSlots; ++p)
            ASSERT_EQ (controller.getBank (1).slotRecord (p), rig.simulator.program (1, p)) << p;

        EXPECT_EQ (controller.getBank (1).slotRecord (0), c.firstReceived ? rig.simulator.program (1, 0) : before);
        // The view is closed so the next case starts from the pages.
        main.showBankView (false);
    }
}

//==============================================================================
TEST_F (BankView, AProgramDraggedFromTheLibraryIsStoredInTheSlotItIsDroppedOn)
{
    // The drag description of a library row, made from the program record.
    const auto description = StsFile::describe (namedProgram ("Dragged In", 5));

    controller.setCurrentBank (2);
    clickFunction (AppBar::banksId);
    const auto before = controller.currentProgramData();

    // A library row is of interest; anything else dragged over the grid is not.
    EXPECT_TRUE (grid.isInterestedInDragSource ({ description, nullptr, {} }));
    EXPECT_FALSE (grid.isInterestedInDragSource ({ juce::var ("a file name"), nullptr, {} }));

    const int row = 4;
    // The drop point uses the same row formula as rowY, made relative to the grid's top row.
    grid.itemDropped ({ description, nullptr, { 60, (row - grid.getTopRow()) * StsGrid::rowHeight + 10 } });

    EXPECT_EQ (controller.getBank (2).slotRecord (grid.rowSlot (row)), namedProgram ("Dragged In", 5));
    EXPECT_EQ (controller.getBank (2).slotName (grid.rowSlot (row)).trimEnd(), juce::String ("Dragged In"));
    // The current program is untouched and nothing is sent; only the slot changes.
    EXPECT_EQ (controller.currentProgramData(), before) << "a drop stores the slot only";
    EXPECT_TRUE (receivedUpToMarker().empty()) << "a drop stays in the plug-in";
}
