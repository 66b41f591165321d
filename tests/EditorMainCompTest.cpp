// The editor's main component: its start-up sizes, the device events it shows,
// its menus (through the same handlers the pop-ups call), what reaches the
// instrument, and screenshots of the editor and its dialogs.

#include "DeviceRig.h"
#include "DiffSamples.h"
#include "EditorTestSupport.h"

#include "editor/MainComp.h"
#include "editor/Menus.h"
#include "editor/TonvexAudioProcessorEditor.h"
#include "editor/dialogs/RenameCnt.h"
#include "editor/dialogs/TextInputCont.h"
#include "host/TonvexAudioProcessor.h"
#include "device/storage/EditorLayoutFile.h"
#include "library/FileMan.h"

using namespace EditorTest;
using Messages = std::vector<std::vector<juce::uint8>>;

namespace
{
    /** A program of our own with a known name, category, layer mode and arpeggiator. */
    ProgramRecord namedProgram (const juce::String& name, int category, int layerMode = 0, bool arpOn = false)
    {
        // Starts from a default DSI_Program so that every byte other than the name and the three
        // set below keeps that class's default value.
        DSI_Program program;
        program.setName (name);
        auto record = recordFromBytes (program.getData().getData(), program.getData().getSize());
        // The three fields are written into the flat record after it is copied out, so they
        // override whatever the default program held there; each value is narrowed to one byte
        // without a range check.
        record[ProgramFormat::categoryOffset] = (juce::uint8) category;
        record[ProgramFormat::layerModeOffset] = (juce::uint8) layerMode;
        record[ProgramFormat::arpOnB] = arpOn ? 1 : 0;
        return record;
    }

    // Builds a layout file image with the window at the origin, the given size and the given zoom;
    // all other fields keep the defaults of EditorLayoutFile.
    juce::MemoryBlock layoutBytes (int width, int height, double zoom)
    {
        EditorLayoutFile layout;
        layout.window = { 0, 0, width, height };
        layout.zoom = zoom;
        return layout.toBytes();
    }

    /** The display area every test measures against, unless it says otherwise. */
    struct ScopedDisplay
    {
        // Installs the override at construction, so it must be declared before any MainComp or
        // editor that reads the display area when it is built.
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        // Hands back an empty rectangle on destruction, so the next test does not inherit this
        // one's display area.
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    //==============================================================================
    /** The editor against the simulated instrument. */
    struct EditorWithInstrument : public ::testing::Test
    {
        // Declared first so the display override is in place before the processor exists and is
        // removed only after everything below has been destroyed.
        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        // Must come before the processor, which is built from the rig's service and folder path.
        DeviceRig::SimulatedRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();

        /** Waits until the instrument has answered the editor's probe and has nothing more to say. */
        void settle (MainComp& main)
        {
            // Waits up to 5000 ms for the status line to read onlineText, which the editor shows
            // once the instrument has answered its probe.
            ASSERT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
            // One more pump lets any replies still queued behind the probe answer arrive before
            // the log is cleared.
            pump();
            // Clearing the simulator's log means later checks see only what the test itself
            // causes.
            rig.simulator.clearReceivedMessages();
        }

        /** True when the instrument received nothing for a moment. */
        /** True when the instrument received nothing since the last settle: a marker sent now
            is the first message it hears. */
        bool instrumentHeardNothing()
        {
            // Both flushes push pending output out of the controller's ports: the first so nothing
            // queued earlier arrives after the marker, the second so the marker itself is sent.
            auto& ports = controller.getPorts();
            ports.flush();
            // Controller 3 with value 77 is the marker. The absence of messages cannot be waited
            // for, so a known message is sent and must turn up alone.
            controller.sendController (3, 77);
            ports.flush();

            // A marker that never arrives within 5000 ms also counts as a failure.
            if (! pumpUntil ([&] { return ! rig.received().empty(); }, 5000))
                return false;

            const auto all = rig.received();
            rig.simulator.clearReceivedMessages();
            // Exactly one message, three bytes long, with data bytes 3 and 77. The status byte,
            // and so the channel, is not checked.
            return all.size() == 1 && all[0].size() == 3 && all[0][1] == 3 && all[0][2] == 77;
        }
    };

    /** The editor with an output port that records what the controller sends. */
    struct EditorWithRecorder : public ::testing::Test
    {
        EditorWithRecorder()
        {
            // Routes the rig's flush hook to the controller's ports. The lambda captures this, so
            // it is only valid while the fixture lives.
            rig.service.flush = [this] { controller.getPorts().flush(); };
            // Empties the recorder right after construction. Each test calls take() again before
            // the action it checks, so the following takeMessages() holds only what that action
            // sent.
            rig.service.take();
        }

        // The hook is cleared in the destructor body, which runs before any member is destroyed.
        // The processor is declared after the rig and is destroyed first, so a flush from the rig
        // during its own teardown would otherwise reach a dead controller.
        ~EditorWithRecorder() override { rig.service.flush = nullptr; }

        // Same order as in EditorWithInstrument: display, then rig, then the processor that uses
        // the rig.
        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::RecordingRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
    };

    void deliverEvents (MainComp& main, MidiCntrState& controller)
    {
        // Hands every queued device event to the editor on the calling thread, so the display
        // reflects a store at once, without pumping the message loop.
        controller.editorEvents().drain ([&] (const DeviceEvent& e) { main.handleDeviceEvent (e); });
    }
}

//==============================================================================
TEST (EditorMainCompStart, SizesComeFromTheLayoutFileWithinTheDisplay)
{
    // One start-up scenario: an optional layout file, the display area, and the expected window
    // size, panel height and grip percentage.
    struct Case
    {
        const char* what;
        std::optional<juce::MemoryBlock> file;
        juce::Rectangle<int> display;
        int width, height, panelHeight, percent;
    };

    // Where the window does not fit, the expected size is the display less 10 pixels each way:
    // 1024x600 gives 1014x590, and 1600x860 gives 1590x850. A 0x0 window, a zero zoom and a 2-byte
    // file all fall back to 1200x730 at 100 percent.
    const Case cases[] = {
        { "no file",            std::nullopt,                      { 0, 0, 1920, 1200 }, 1200, 730, 710, 100 },
        { "main size 0x0",      layoutBytes (0, 0, 1.0),          { 0, 0, 1920, 1200 }, 1200, 730, 710, 100 },
        { "0x0, small display", layoutBytes (0, 0, 1.0),          { 0, 0, 1024, 600 },  1014, 590, 710, 100 },
        { "too large a window", layoutBytes (3000, 2000, 1.0),    { 0, 40, 1600, 860 }, 1590, 850, 710, 100 },
        { "zoom 0",             layoutBytes (1200, 730, 0.0),     { 0, 0, 1920, 1200 }, 1200, 730, 710, 100 },
        { "zoom 2.0",           layoutBytes (1200, 730, 2.0),     { 0, 0, 1920, 1200 }, 1200, 730, 1030, 150 },
        { "zoom 0.6",           layoutBytes (800, 500, 0.6),      { 0, 0, 1920, 1200 }, 800, 500, 454, 60 },
        { "a 2-byte file",      juce::MemoryBlock (2, true),      { 0, 0, 1920, 1200 }, 1200, 730, 710, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case sets its own display, and that display is restored when the iteration ends.
        ScopedDisplay display (c.display);
        DeviceRig::SimulatedRig rig;

        // With no file written, the editor starts from its built-in layout.
        if (c.file.has_value())
            rig.folder.write (EditorLayoutFile::fileName, *c.file);

        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MainComp main (processor);

        EXPECT_EQ (main.getWidth(), c.width);
        EXPECT_EQ (main.getHeight(), c.height);
        // The panel runs the full width from the top, and the keyboard area starts exactly where
        // the panel ends.
        EXPECT_EQ (main.getEditorPanel().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.panelHeight));
        EXPECT_EQ (main.getEditorPanel().getGrip().getPercent(), c.percent);
        EXPECT_EQ (main.getKeyboardArea(), juce::Rectangle<int> (0, c.panelHeight, c.width, MainComp::keyboardHeight));
        EXPECT_EQ (main.getEditorPanel().getPage(), 1);
        EXPECT_TRUE (main.getEditorPanel().isVisible());
    }
}

TEST (EditorMainCompStart, TheLayoutIsWrittenWhenTheEditorCloses)
{
    ScopedDisplay display ({ 0, 0, 1920, 1200 });
    DeviceRig::SimulatedRig rig;
    // The layout is seeded with values different from those set below, so the file that is read
    // back can only hold what the editor wrote.
    rig.folder.write (EditorLayoutFile::fileName, layoutBytes (1000, 700, 0.75));

    {
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        TonvexAudioProcessorEditor editor (processor);
        // The editor is destroyed at the closing brace, and that is when it writes the layout file
        // being checked.
        editor.setSize (1100, 720);
    }

    const auto bytes = rig.folder.read (EditorLayoutFile::fileName);
    ASSERT_EQ (bytes.getSize(), (size_t) EditorLayoutFile::fileSize);

    const auto layout = EditorLayoutFile::fromBytes (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (layout.has_value());
    EXPECT_EQ (layout->window.getWidth(), 1100);
    EXPECT_EQ (layout->window.getHeight(), 720);
    EXPECT_EQ (layout->panel.getHeight(), 550);
    EXPECT_EQ (layout->keyboard.getHeight(), MainComp::keyboardHeight);
    // Two raw bytes at fixed offsets are pinned as well, so a change in the byte layout shows up
    // even when toBytes and fromBytes change together.
    const auto* raw = static_cast<const juce::uint8*> (bytes.getData());
    EXPECT_EQ (raw[24], 0x02);
    EXPECT_EQ (raw[25], 0xEE);
}

//==============================================================================
TEST_F (EditorWithInstrument, StatusTurnsOnLineWhenTheInstrumentAnswersTheProbe)
{
    MainComp main (processor);
    // Before any message is pumped, no answer can have arrived, so the editor must start in the
    // offline state.
    EXPECT_EQ (main.getStatusText(), juce::String (MainComp::offlineText));
    EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));

    // Events are handled directly, so the status follows each event at once in either direction.
    main.handleDeviceEvent (DeviceEvent::offline());
    EXPECT_EQ (main.getStatusText(), juce::String ("OFF-LINE"));
    main.handleDeviceEvent (DeviceEvent::online());
    EXPECT_EQ (main.getStatusText(), juce::String ("DSI:  PROPHET 12 MDL ON-LINE"));
}

TEST_F (EditorWithInstrument, RefreshShowsTheCurrentProgramOnTheDisplay)
{
    MainComp main (processor);
    auto& lcd = main.getEditorPanel().getDisplay();

    struct Case { int bank, program, layerMode; bool arp; const char* location; const char* ab; const char* mark; };
    // The expected locations show banks 0 to 3 as U1 to U4 and banks 4 to 7 as F1 to F4, and
    // program numbers shown from 1. For example, bank 7 with program 98 reads "F4 P 99". The A/B
    // text and the mark follow from the layer mode and the arpeggiator flag.
    const Case cases[] = {
        { 0, 0, 0, false, "U1 P 1", "NOR", "" },
        { 5, 0, 1, true, "F2 P 1", "A + B", "(A)" },
        { 7, 98, 2, false, "F4 P 99", "A | B", "" },
        { 2, 17, 3, false, "U3 P 18", "", "" },
    };

    for (const auto& c : cases)
    {
        // Bank and program number are set before the store, so the refresh that the store queues
        // already carries this location.
        controller.setCurrentBank (c.bank);
        controller.setCurrentProgramNumber (c.program);
        controller.storeProgram (false, 0, 0, namedProgram ("Glass Choir", 24, c.layerMode, c.arp));
        // Category 24 is expected to show as "Pads" in every case.
        deliverEvents (main, controller);

        EXPECT_EQ (lcd.getLocation(), juce::String (c.location));
        EXPECT_EQ (lcd.getName(), juce::String ("Glass Choir"));
        EXPECT_EQ (lcd.getCategoryName(), juce::String ("Pads"));
        EXPECT_EQ (lcd.getAbText(), juce::String (c.ab));
        EXPECT_EQ (lcd.getMark(), juce::String (c.mark));
    }
}

TEST_F (EditorWithInstrument, PageSelectEventsChooseOnlyTheirPages)
{
    MainComp main (processor);
    auto& panel = main.getEditorPanel();

    struct Case { int key; int page; };
    // Keys that are not handled leave the page unchanged: after 0x2DF selects 11, keys 0x000,
    // 0x2D6 and 0x2E0 all still expect 11, and 0x2DB then selects 5.
    const Case cases[] = {
        { 0x2D9, 3 }, { 0x2D7, 1 }, { 0x2DD, 7 }, { 0x2DE, 10 }, { 0x2DF, 11 },
        { 0x000, 11 }, { 0x2D6, 11 }, { 0x2E0, 11 }, { 0x2DB, 5 }
    };

    for (const auto& c : cases)
    {
        main.handleDeviceEvent (DeviceEvent::pageSelect (c.key));
        EXPECT_EQ (panel.getPage(), c.page) << std::hex << c.key;
    }
}

//==============================================================================
TEST_F (EditorWithInstrument, FileMenuLoadsAProgramWithoutSendingIt)
{
    MainComp main (processor);
    // Settles first, so the later instrumentHeardNothing check is not confused by the start-up
    // probe.
    settle (main);

    const auto loaded = namedProgram ("Tidal Reed", 13);
    DSI_Program file;
    file.setData (loaded.data(), loaded.size());

    juce::TemporaryFile programFile (".p12p");
    ASSERT_TRUE (programFile.getFile().replaceWithData (file.packEditBuffer().getData(), file.packEditBuffer().getSize()));

    int dialogKind = 0;
    // The chooser records which kind of dialog was asked for and returns the prepared file without
    // showing anything.
    main.getFileMan().setChooser ([&] (int kind, const juce::File&) { dialogKind = kind; return programFile.getFile(); });

    // File menu item 1 is loading a program. The display is then polled, because it may update
    // only after messages are pumped.
    main.getMenus().handleFileMenu (1);
    const bool shown = pumpUntil ([&] { return main.getEditorPanel().getDisplay().getName() == "Tidal Reed"; });

    ASSERT_TRUE (shown);
    EXPECT_EQ (dialogKind, FileMan::loadProgram);
    EXPECT_EQ (main.getEditorPanel().getDisplay().getCategoryName(), juce::String ("Instruments"));

    const auto current = controller.currentProgramData();
    // Only the first 1022 bytes of the current program are compared with the record that was
    // written to the file.
    EXPECT_TRUE (std::equal (current.begin(), current.begin() + 1022, loaded.begin()));
    // The loaded program becomes the editor's current program but is not sent to the instrument.
    EXPECT_TRUE (instrumentHeardNothing());
}

TEST_F (EditorWithInstrument, FileMenuCancelledOrSavedChangesNothingHere)
{
    MainComp main (processor);
    settle (main);
    controller.storeProgram (false, 0, 0, namedProgram ("Keep Me", 1));
    deliverEvents (main, controller);
    const auto before = controller.currentProgramData();

    juce::TemporaryFile saved (".p12p");
    // An empty File from the chooser stands for a cancelled dialog, so the load below is cancelled
    // and only the save goes ahead.
    main.getFileMan().setChooser ([&] (int kind, const juce::File&)
    {
        return kind == FileMan::saveProgram ? saved.getFile() : juce::File();
    });

    main.getMenus().handleFileMenu (1);
    main.getMenus().handleFileMenu (2);
    // The save may finish asynchronously, so the test waits for the file to exist.
    pumpUntil ([&] { return saved.getFile().existsAsFile(); });

    EXPECT_EQ (controller.currentProgramData(), before);
    ASSERT_TRUE (saved.getFile().existsAsFile());

    DSI_Program reread;
    juce::MemoryBlock bytes;
    saved.getFile().loadFileAsData (bytes);
    // The saved file must parse as a program message whose name, with trailing spaces trimmed, is
    // the current program's name.
    ASSERT_TRUE (reread.loadMessage (bytes.getData(), bytes.getSize()));
    EXPECT_EQ (reread.nameText().trimEnd(), juce::String ("Keep Me"));
    EXPECT_TRUE (instrumentHeardNothing());
}

TEST_F (EditorWithInstrument, EditMenuCopiesAndPastesTheProgram)
{
    MainComp main (processor);
    settle (main);

    const auto first = namedProgram ("Copper Bass", 9);
    controller.storeProgram (false, 0, 0, first);
    deliverEvents (main, controller);

    auto texts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray result;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.add (it.getItem().text);
        return result;
    };

    // Before anything is copied, the paste item's text carries no program name.
    EXPECT_EQ (texts (main.getMenus().buildEditMenu())[1], juce::String ("Paste "));
    // Item 2 is paste; with an empty clipboard it must leave the current program unchanged.
    main.getMenus().handleEditMenu (2);                      // nothing to paste yet
    EXPECT_EQ (controller.currentProgramData(), first);

    // Item 1 copies the current program, and both menu labels then name it.
    main.getMenus().handleEditMenu (1);
    EXPECT_TRUE (main.getCurrentProgram().isClipboardFilled());
    EXPECT_EQ (texts (main.getMenus().buildEditMenu())[0], juce::String ("Copy Program: Copper Bass"));
    EXPECT_EQ (texts (main.getMenus().buildEditMenu())[1], juce::String ("Paste Copper Bass"));

    // The program is replaced without delivering events, so the paste below must restore the
    // copied bytes by itself.
    controller.storeProgram (false, 0, 0, namedProgram ("Other Sound", 2));
    main.getMenus().handleEditMenu (2);
    EXPECT_EQ (controller.currentProgramData(), first);
    EXPECT_TRUE (pumpUntil ([&] { return main.getEditorPanel().getDisplay().getName() == "Copper Bass"; }));
    // Pasting changes only the editor's program; nothing goes to the instrument.
    EXPECT_TRUE (instrumentHeardNothing());

    struct PageCase { int item, page; };
    // Items 101 to 109 select editor pages, but not one-to-one: 108 selects page 10 and 109
    // selects page 11.
    for (const auto& c : { PageCase { 101, 1 }, PageCase { 103, 3 }, PageCase { 107, 7 }, PageCase { 108, 10 }, PageCase { 109, 11 } })
    {
        main.getMenus().handleEditMenu (c.item);
        EXPECT_EQ (main.getEditorPanel().getPage(), c.page) << "item " << c.item;
    }

    // Each "Voice Parameters" item shows the groups it names, whole, on the screen.
    struct ShownCase { int item; std::vector<int> groups; };
    // For each item, every listed group must lie horizontally within the panel's width after the
    // item is chosen.
    const ShownCase shown[] = { { 103, { 3, 4, 5 } }, { 104, { 4, 6 } }, { 105, { 5 } }, { 106, { 6, 7 } }, { 107, { 8 } } };

    for (const auto& c : shown)
    {
        main.getMenus().handleEditMenu (c.item);
        auto& panel = main.getEditorPanel();

        for (int id : c.groups)
        {
            const auto& group = panel.getGroup (0, id);
            EXPECT_TRUE (group.getX() >= 0 && group.getRight() <= panel.getWidth()) << "item " << c.item << " group " << id;
        }
    }
}

TEST_F (EditorWithInstrument, EditMenuListsTheDifferencesToTheStoredProgramAnotherSlotAndAFile)
{
    MainComp main (processor);
    settle (main);

    // Bank 0 slot 0 holds the left sample, bank 2 slot 7 holds the right sample, and the current
    // program at bank 0 slot 0 is the right sample.
    controller.getBank (0).storeSlot (0, DiffSamples::left());
    controller.getBank (2).storeSlot (7, DiffSamples::right());
    controller.setCurrentBank (0);
    controller.setCurrentProgramNumber (0);
    controller.storeProgram (false, 0, 0, DiffSamples::right());

    const auto& table = controller.getTable();
    // Item 3 compares the current program with the stored copy at its own location, which opens
    // the difference view.
    main.getMenus().handleEditMenu (3);
    ASSERT_NE (main.getDiffView(), nullptr);
    EXPECT_EQ (main.getDiffView()->getDifferences(), ProgramDiff::compare (DiffSamples::right(), DiffSamples::left(), table));
    // The summary text for this pair of samples.
    EXPECT_EQ (main.getDiffView()->getSummary(), "9 differences");
    EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-differences"));

    // Ids from 10000 up pick a slot as 10000 + bank * 99 + slot, so 10000 + 2 * 99 + 7 = 10205
    // selects bank 2 slot 7.
    main.getMenus().handleEditMenu (10000 + 2 * 99 + 7);
    EXPECT_EQ (main.getDiffView()->getDifferences(), ProgramDiff::compare (DiffSamples::left(), DiffSamples::right(), table));

    juce::TemporaryFile programFile (".p12p");
    const auto bytes = ProgramFiles::programFileBytes (DiffSamples::left());
    ASSERT_TRUE (programFile.getFile().replaceWithData (bytes.getData(), bytes.getSize()));
    // Item 4 compares against a file; the chooser returns the prepared file, and the view is
    // polled because the file is read asynchronously.
    main.getFileMan().setChooser ([&] (int, const juce::File&) { return programFile.getFile(); });
    main.getMenus().handleEditMenu (4);
    const bool listed = pumpUntil ([&] { return main.getDiffView() != nullptr && main.getDiffView()->getDifferences().empty(); });
    // The chooser is reset before the assertion, so a failed assertion does not leave it referring
    // to the temporary file.
    main.getFileMan().setChooser ({});
    ASSERT_TRUE (listed);
    EXPECT_EQ (main.getDiffView()->getSummary(), "The programs are equal.");

    // Looking changes nothing, here or at the instrument; CLOSE takes the list away.
    EXPECT_EQ (controller.currentProgramData(), DiffSamples::right());
    // Clicking the close button closes the view asynchronously, hence the poll that follows.
    main.getDiffView()->getCloseButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return main.getDiffView() == nullptr; }));
    EXPECT_TRUE (instrumentHeardNothing());
}

TEST_F (EditorWithInstrument, ClosingTheEditorEndsItsBankReception)
{
    {
        MainComp main (processor);
        settle (main);
        // A silent simulator never answers, so the reception started below stays open until
        // something ends it.
        rig.simulator.setSilent (true);
        // allUserBanks with index 0 starts receiving the user banks; isReceivingBanks must already
        // be true when the call returns.
        main.startTransfer (MidiCntrState::allUserBanks, 0);
        ASSERT_TRUE (controller.isReceivingBanks());
    }

    // Nobody is left to show or cancel the reception: it has ended with the editor.
    EXPECT_FALSE (controller.isReceivingBanks());

    // A program the instrument sends afterwards is the current program again.
    rig.simulator.setSilent (false);
    const auto marked = namedProgram ("Picked Later", 31);
    // The simulator now holds a known program at bank 2 slot 9 to answer the dump request.
    rig.simulator.storeProgram (2, 9, marked);
    controller.sendRequest (MidiCntrState::programDumpRequest, 2, 9);
    EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == marked; }, 5000));
    // The program number parameter is the flat index bank * 99 + slot, here 2 * 99 + 9 = 207.
    EXPECT_EQ (controller.getValue (ParameterTable::programNumberIndex), 2 * 99 + 9);
}

TEST_F (EditorWithInstrument, BankTransferShowsProgressAndEndsWithTheBank)
{
    MainComp main (processor);
    settle (main);

    const auto marked = namedProgram ("From The Module", 20);
    // Bank 1 slot 5 gets a marked program, so the transfer can be seen to have copied it into the
    // controller's bank.
    rig.simulator.storeProgram (1, 5, marked);

    // A single-bank transfer of bank 1 opens a modal progress bar at once.
    main.startTransfer (MidiCntrState::singleBank, 1);
    ASSERT_NE (main.getProgressBar(), nullptr);
    EXPECT_TRUE (main.getProgressBar()->isCurrentlyModal (false));

    juce::String seen;
    // Each poll remembers the bar's text while it still exists, so the last text shown survives
    // the bar's removal; the transfer has up to 15000 ms.
    EXPECT_TRUE (pumpUntil ([&]
    {
        if (auto* bar = main.getProgressBar())
            seen = bar->getText();
        return main.getProgressBar() == nullptr;
    }, 15000));

    // Bank 1 is shown as U2, matching the location names on the display.
    EXPECT_TRUE (seen.startsWith ("U2:")) << seen;
    EXPECT_FALSE (main.isTransferInProgress());
    EXPECT_EQ (controller.getBank (1).slotName (5), juce::String ("From The Module"));
}

//==============================================================================
TEST_F (EditorWithRecorder, ChannelMenuChangesTheChannelOfWhatIsSent)
{
    MainComp main (processor);
    auto& label = main.getEditorPanel().getAppBar().getChannelLabel();
    EXPECT_EQ (label.getText(), juce::String ("Chan: 1"));

    // Channel menu items are one-based channel numbers; choosing one updates the label, the
    // controller and the saved settings.
    main.getMenus().handleChannelMenu (5);
    EXPECT_EQ (label.getText(), juce::String ("Chan: 5"));
    EXPECT_EQ (controller.getMidiChannel(), 5);
    EXPECT_EQ (controller.getSettings().channel(), 5);
    // Discards what the channel change itself sent, so only the edit's messages are checked below.
    rig.service.take();

    // An edit from the editor with index 1 and value 60; every message it produces must go out on
    // the new channel.
    controller.applyEdit ({ ProgramEdit::Origin::editor, 1, 60 });        // "Pitch 2" of layer A
    const auto sent = rig.service.takeMessages();
    ASSERT_FALSE (sent.empty());
    // In MIDI the low nibble of a status byte is the channel minus one, so a control change on
    // channel 5 is 0xB4.
    for (const auto& m : sent)
        EXPECT_EQ (m[0], 0xB4);

    // Item 0 is a dismissed menu, and 17 is beyond the sixteen MIDI channels; neither changes the
    // channel.
    main.getMenus().handleChannelMenu (0);                   // dismissed
    main.getMenus().handleChannelMenu (17);
    EXPECT_EQ (controller.getMidiChannel(), 5);
}

TEST_F (EditorWithRecorder, CategoryFromTheDisplayGoesToTheProgramsCategoryByteAndNowhereElse)
{
    MainComp main (processor);
    auto record = namedProgram ("Bell Tree", 0);
    // Byte 117 is set to a known value to check that the category change touches no other byte of
    // the program.
    record[117] = 33;                             // "Dly 2 LP Freq" of layer A
    controller.storeProgram (false, 0, 0, record);
    deliverEvents (main, controller);
    rig.service.take();

    // Category menu items are one above the stored value: item 4 stores category 3, which displays
    // as "Strings". The change stays in the editor and sends nothing.
    main.getMenus().handleCategoryMenu (EditorMenus::currentProgramCategory, 0, 0, 4);

    EXPECT_EQ (controller.getValue (ProgramFormat::categoryOffset), 3);
    EXPECT_EQ (controller.getValue (117), 33);
    EXPECT_EQ (main.getEditorPanel().getDisplay().getCategoryName(), juce::String ("Strings"));
    EXPECT_TRUE (rig.service.takeMessages().empty());

    main.getMenus().handleCategoryMenu (EditorMenus::currentProgramCategory, 0, 0, 0);
    EXPECT_EQ (controller.getValue (ProgramFormat::categoryOffset), 3) << "a dismissed menu changes nothing";

    // The bank-slot form carries bank and slot; item 19 stores category 18 in bank 2 slot 40.
    main.getMenus().handleCategoryMenu (EditorMenus::bankSlotCategory, 2, 40, 19);
    EXPECT_EQ (controller.getBank (2).slotCategory (40), 18);
}

TEST_F (EditorWithRecorder, ProgramMenuSelectsOnTheInstrument)
{
    MainComp main (processor);
    rig.service.take();

    // Bank items have ids from 100000 up, program items ids 1000 to 1098 (99 of them), and exactly
    // one item is ticked.
    const auto menu = main.getMenus().buildProgramMenu();
    int banks = 0, programs = 0, ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        banks += item.itemID >= 100000 ? 1 : 0;
        programs += (item.itemID >= 1000 && item.itemID < 1099) ? 1 : 0;
        ticked += item.isTicked ? 1 : 0;
    }
    EXPECT_EQ (banks, 4);
    EXPECT_EQ (programs, 99);
    EXPECT_EQ (ticked, 1);

    // Choosing bank 1 sends a bank select, controller 0x20 with value 1, followed by a program
    // change to program 0, both on channel 1.
    main.getMenus().handleProgramMenu (100001);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x20, 0x01 }, { 0xC0, 0x00 } }));

    // Program item 1005 selects program 5 of the bank chosen before, so the bank select is sent
    // again with program change 5.
    main.getMenus().handleProgramMenu (1005);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xB0, 0x20, 0x01 }, { 0xC0, 0x05 } }));
    // The display follows once the instrument's reply has been pumped; program 5 of bank 1 reads
    // "U2 P 6".
    EXPECT_TRUE (pumpUntil ([&] { return main.getEditorPanel().getDisplay().getLocation() == "U2 P 6"; }));
    EXPECT_EQ (main.getEditorPanel().getDisplay().getName(), controller.getBank (1).slotName (5));

    // Item 0 is a dismissed menu and sends nothing.
    main.getMenus().handleProgramMenu (0);
    EXPECT_TRUE (rig.service.takeMessages().empty());
}

TEST_F (EditorWithRecorder, SendMenuAndRecvButton)
{
    MainComp main (processor);
    // presetIndex is set to -1 before slot 0 of the program bank is filled.
    controller.presetIndex = -1;
    controller.getProgramBank().storeSlot (0, namedProgram ("Preset Zero", 3));

    const auto menu = main.getMenus().buildSendMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    EXPECT_EQ (texts[1], juce::String ("FX Bank Preset: Preset Zero"));

    // Send menu item 2 makes slot 0 the program bank's current preset; its name is compared with
    // trailing spaces trimmed.
    main.getMenus().handleSendMenu (2);
    EXPECT_EQ (controller.getProgramBank().currentName().trimEnd(), juce::String ("Preset Zero"));
    rig.service.take();

    // The receive button sends exactly one SysEx message and nothing else.
    main.runFunctionButton (AppBar::recvId);
    EXPECT_EQ (rig.service.takeMessages(), (Messages { { 0xF0, 0x01, 0x2B, 0x06, 0xF7 } }));
}

//==============================================================================
TEST_F (EditorWithInstrument, GripZoomIsBoundedByTheDisplayAndTheWindowFollows)
{
    ScopedDisplay fullHd ({ 0, 0, 1920, 1080 });
    TonvexAudioProcessorEditor editor (processor);
    auto& main = editor.getMainComp();

    struct Case { int requested, strip, percent; };
    // On a 1080-pixel display, a request far too large stops at 838 pixels (120 percent), one far
    // too small at 200 pixels (20 percent), and 454 is taken as is (60 percent).
    for (const auto& c : { Case { 5000, 838, 120 }, Case { 100, 200, 20 }, Case { 454, 454, 60 } })
    {
        // After each request the keyboard sits below the strip and the editor window takes the new
        // total height.
        main.setZoomHeight (CorButton::dragMoved, c.requested);

        EXPECT_EQ (main.getEditorPanel().getHeight(), c.strip) << c.requested;
        EXPECT_EQ (main.getEditorPanel().getGrip().getPercent(), c.percent);
        EXPECT_EQ (main.getHeight(), c.strip + MainComp::keyboardHeight);
        EXPECT_EQ (editor.getHeight(), main.getHeight());
        EXPECT_EQ (main.getKeyboardArea().getY(), c.strip);
    }
}

TEST_F (EditorWithInstrument, GripDraggedWithTheMouseResizesTheWindowAtEveryMove)
{
    ScopedDisplay fullHd ({ 0, 0, 1920, 1080 });
    TonvexAudioProcessorEditor editor (processor);
    auto& main = editor.getMainComp();
    auto& grip = main.getEditorPanel().getGrip();
    ASSERT_EQ (main.getEditorPanel().getHeight(), 710);
    // The scroller is moved off the first page so the test can show that pressing the grip resets
    // it.
    main.getEditorPanel().getScroller().setPosition (4);

    // The press at y = 7 is the anchor that the drag offsets below are measured from.
    press (grip, 45, 7);
    EXPECT_EQ (main.getEditorPanel().getScroller().getPosition(), 0) << "a drag starts from the first page";

    // The grip rides on the strip's bottom edge, so mouse positions are relative to where it is now.
    struct Step { int y, strip; };
    // Each y is relative to the grip, which has moved with the strip's edge, so the deltas add up:
    // 710 + 50 = 760, then 760 + 20 = 780, then 780 - 40 = 740.
    for (const auto& s : { Step { 57, 760 }, Step { 27, 780 }, Step { -33, 740 } })
    {
        drag (grip, 45, s.y, { 45, 7 });
        // The window must follow each move at once, before any message is pumped.
        EXPECT_EQ (main.getEditorPanel().getHeight(), s.strip) << "no message was pumped";
        EXPECT_EQ (editor.getHeight(), s.strip + MainComp::keyboardHeight);
    }

    release (grip, 45, 7, { 45, 7 });
    EXPECT_FALSE (grip.isDragging());
    // Releasing ends the drag, and the final 740-pixel strip reads as 104 percent.
    EXPECT_EQ (grip.getPercent(), 104);
}

TEST_F (EditorWithInstrument, TheCornerKeepsTheWindowWithinItsLimits)
{
    TonvexAudioProcessorEditor editor (processor);
    auto& corner = editor.getCorner();
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (editor.getWidth() - 22, editor.getHeight() - 22, 22, 22));

    struct Case { int dx, dy, width, height; };
    // The resize is clamped: dragging far inwards gives the minimum of 454x298, far outwards the
    // maximum of 4000x1082, and a small move gives 1200 - 100 by 730 + 30.
    for (const auto& c : { Case { -5000, -5000, 454, 298 }, Case { 9000, 9000, 4000, 1082 }, Case { -100, 30, 1100, 760 } })
    {
        // Every case starts again from 1200x730, so the cases do not depend on each other.
        editor.setSize (1200, 730);
        press (corner, 10, 10);
        drag (corner, 10 + c.dx, 10 + c.dy, { 10, 10 });
        release (corner, 10 + c.dx, 10 + c.dy, { 10, 10 });

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_EQ (editor.getMainComp().getBounds(), editor.getLocalBounds());
    }
}

TEST_F (EditorWithInstrument, AboutOpensFromTheFileMenuAndClosesOnAClick)
{
    MainComp main (processor);
    main.getMenus().handleFileMenu (3);
    ASSERT_TRUE (main.isAboutShown());

    auto* about = main.getAboutPanel();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getBounds(), main.getLocalBounds());
    // The box is centred horizontally and placed one third of the way down: x = (1200 - 460) / 2 =
    // 370 and y = (730 - 260) / 3 = 156.
    EXPECT_EQ (about->getBox(), juce::Rectangle<int> ((1200 - 460) / 2, (730 - 260) / 3, 460, 260));
    EXPECT_TRUE (about->isCurrentlyModal (false));

    // A press anywhere on the panel, here near its top-left corner, closes it; the closing happens
    // asynchronously.
    press (*about, 5, 5);
    EXPECT_TRUE (pumpUntil ([&] { return ! main.isAboutShown(); }));
    EXPECT_EQ (main.getAboutPanel(), nullptr);
}

TEST_F (EditorWithInstrument, ProgressBoxShowsStepsAndItsCancelEndsTheTransfer)
{
    MainComp main (processor);
    settle (main);
    // With the simulator silent, the transfer never finishes on its own, so the progress values
    // below come only from the events the test sends.
    rig.simulator.setSilent (true);

    main.startTransfer (MidiCntrState::allUserBanks, 0);
    auto* bar = main.getProgressBar();
    ASSERT_NE (bar, nullptr);

    // Bank 1, program 200 is shown as "U2:201" (program numbers shown from 1), with the bar at
    // value 127 and 381 pixels wide.
    main.handleDeviceEvent (DeviceEvent::transferProgress (1, 200));
    EXPECT_EQ (bar->getValue(), 127);
    EXPECT_EQ (bar->getBarWidth(), 381);
    EXPECT_EQ (bar->getText(), juce::String ("U2:201"));

    // Bank 6 is shown as F3 and program 9 as 10; this step narrows the bar to 27 pixels.
    main.handleDeviceEvent (DeviceEvent::transferProgress (6, 9));
    EXPECT_EQ (bar->getBarWidth(), 27);
    EXPECT_EQ (bar->getText(), juce::String ("F3:10"));

    // Cancel both closes the box and ends the controller's bank reception.
    bar->getCancelButton().getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return main.getProgressBar() == nullptr; }));
    EXPECT_FALSE (main.isTransferInProgress());
    EXPECT_FALSE (controller.isReceivingBanks());
}

//==============================================================================
namespace
{
    /** A menu painted as its pop-up would paint it. */
    juce::Image drawMenu (const juce::PopupMenu& menu)
    {
        auto look = Menus::menuLook();
        std::vector<std::pair<juce::PopupMenu::Item, int>> rows;
        // Every row is measured at the menu's ideal size for a standard height of 22. The width is
        // at least 120 and otherwise the widest item plus 30; height starts at 4 for the top
        // margin.
        int width = 120, height = 4;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            int w = 0, h = 0;
            look->getIdealPopupMenuItemSize (it.getItem().text, it.getItem().isSeparator, 22, w, h);
            rows.push_back ({ it.getItem(), h });
            width = juce::jmax (width, w + 30);
            height += h;
        }

        // Adding 4 more gives the bottom margin, so the image is the 4-pixel top margin, the rows,
        // and a 4-pixel bottom margin.
        juce::Image image (juce::Image::ARGB, width, height + 4, true);
        juce::Graphics g (image);
        look->drawPopupMenuBackground (g, width, height + 4);

        // Rows are drawn from y = 4, below the top margin, each with its own origin so the look
        // draws it at 0, 0.
        int y = 4, row = 0;
        for (const auto& [item, h] : rows)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, y });
            // The second row (row index 1) is drawn highlighted, so the screenshot also shows how
            // a hovered item looks.
            look->drawPopupMenuItem (g, { 0, 0, width, h }, item.isSeparator, item.isEnabled, row++ == 1,
                                     item.isTicked, item.subMenu != nullptr, item.text, {}, nullptr, nullptr);
            y += h;
        }

        return image;
    }

    void snapshotEditor (TonvexAudioProcessor& processor, const juce::String& name)
    {
        TonvexAudioProcessorEditor editor (processor);
        // Pumping for a while lets the new editor finish its asynchronous start-up before it is
        // captured.
        pump (100);
        ASSERT_TRUE (saveScreenshot (snapshot (editor), name));

        // The top bar twice its size, to judge the small print.
        ASSERT_TRUE (saveScreenshot (editor.createComponentSnapshot ({ 0, 0, 660, 56 }, true, 2.0f), name + "-top-left"));
        // The two crops overlap between x = 600 and 660, so nothing in the middle of the bar falls
        // between them.
        ASSERT_TRUE (saveScreenshot (editor.createComponentSnapshot ({ 600, 0, 600, 56 }, true, 2.0f), name + "-top-right"));
    }
}

TEST_F (EditorWithInstrument, ScreenshotsOfTheEditorAndItsDialogs)
{
    // Bank 4 program 11 with layer mode 1 and the arpeggiator on, so the display shows an F-bank
    // location, the A/B text and the mark.
    controller.setCurrentBank (4);
    controller.setCurrentProgramNumber (11);
    controller.storeProgram (false, 0, 0, namedProgram ("Velvet Horizon", 24, 1, true));

    // Each snapshotEditor call builds a new editor, and that editor reads the layout file as it is
    // built.
    snapshotEditor (processor, "editor-zoom-1.0");

    // Closing the previous editor has already rewritten the layout file, so the 0.6 zoom is
    // written again just before the second editor is built.
    rig.folder.write (EditorLayoutFile::fileName, layoutBytes (1200, 730, 0.6));
    snapshotEditor (processor, "editor-zoom-0.6");
    // Puts back a 1.0 zoom so the MainComp below starts at full size whatever the last editor
    // wrote when it closed.
    rig.folder.write (EditorLayoutFile::fileName, layoutBytes (1200, 730, 1.0));

    {
        MainComp main (processor);
        // Settling before the About screenshot shows the status line online.
        settle (main);
        main.getMenus().handleFileMenu (3);
        EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-about"));
        // The About panel is closed first so it does not cover the later captures.
        main.showAbout (false);

        // The EDIT menu drawn item by item with the menus' look (a pop-up window
        // itself needs a window manager, which the test display does not have).
        main.getMenus().handleEditMenu (1);
        // Copy has just run, so the edit menu shows the copy and paste labels with the program's
        // name.
        EXPECT_TRUE (saveScreenshot (drawMenu (main.getMenus().buildEditMenu()), "menu-edit"));
        EXPECT_TRUE (saveScreenshot (drawMenu (main.getMenus().buildChannelMenu()), "menu-channel"));

        // A silent simulator keeps the progress box open at the step set by hand below.
        rig.simulator.setSilent (true);
        main.startTransfer (MidiCntrState::singleBank, 2);
        main.handleDeviceEvent (DeviceEvent::transferProgress (2, 57));
        EXPECT_TRUE (saveScreenshot (snapshot (main), "dialog-progress"));
        // Ends the transfer before the block closes, so the MainComp is destroyed without a
        // transfer in progress.
        main.endTransfer();
    }

    {
        juce::Component backdrop;
        backdrop.setSize (300, 90);
        // The dialog is created at 60, 20 inside the backdrop, and its snapshot is drawn at the
        // same offset over a dark fill.
        RenameCnt rename ({ 60, 20 }, "Velvet Horizon");
        backdrop.addAndMakeVisible (rename);
        auto image = juce::Image (juce::Image::ARGB, 300, 90, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff1a1b1e));
            g.drawImageAt (snapshot (rename), 60, 20);
        }
        EXPECT_TRUE (saveScreenshot (image, "dialog-rename"));
    }

    for (int category : { -1, 24 })
    {
        TextInputCont box;
        // A negative category shows a third button, "NO", without a category; 24 opens the box
        // with that category and no third button.
        box.open ("Save Current Library?", "My Library", "Cancel", "OK", category < 0 ? "NO" : "", category, 0, 0);
        EXPECT_TRUE (saveScreenshot (snapshot (box), category < 0 ? "dialog-text-input" : "dialog-text-input-category"));
    }
}
