// The MIDI page and the global settings panel against the simulated instrument:
// port choices, lamps and status, options that must come back at the next
// start, the latency per sample rate, globals both ways, and the search for
// the instrument.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "device/midi/VirtualIdentityDevice.h"
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"

using namespace EditorTest;

namespace
{
    struct ScopedDisplay
    {
        // Sets a fixed display area for the editor while the fixture lives; the destructor sets it
        // back to an empty rectangle so the next test starts without it.
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    /** A drag to a position between pixels, as a mouse reports it. */
    void dragTo (juce::Component& c, float x, float y, juce::Point<int> down)
    {
        // mouseAt can only take whole pixels, so the event is built at the truncated point and its
        // position is then replaced by the exact float point, which is what the slider sees.
        auto e = mouseAt (c, { (int) x, (int) y }, down);
        c.mouseDrag (e.withNewPosition (juce::Point<float> (x, y)));
    }

    void clickButton (StsBut& button)
    {
        // The click goes to the inner child button, the same path a mouse click on the visible
        // button would take.
        button.getChildButton()->triggerClick();
    }

    /** The editor with the simulator on the lists but no port chosen yet (a start after "NONE" was chosen). */
    struct EditorMidiPage : public ::testing::Test
    {
        // Members are built in declaration order, so the display area is set before any editor
        // component is made.
        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig { false };
        // The comma expression writes a port file naming "NONE" for both ports and then yields
        // true; because this member sits between rig and processor, the file is on disk before the
        // processor reads its folder.
        bool noneRemembered = (rig.folder.write (PortFile::fileName, DeviceRig::portFileBytes ("NONE", "NONE")), true);
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        // Creating the main component here means every test begins with the editor built and the
        // simulator listed but not chosen.
        MainComp main { processor };

        MIDI_Setup& openPage()
        {
            // The page is opened by the MIDI function button of the app bar, the same route a user
            // takes, rather than by a direct call.
            clickButton (*main.getEditorPanel().getAppBar().getFunctionButton (AppBar::midiId));
            EXPECT_TRUE (pumpUntil ([&] { return main.getMidiSetup() != nullptr; }));
            return *main.getMidiSetup();
        }

        /** Chooses the simulator's ports the way the menus do and waits for its answer. */
        void chooseSimulator (MIDI_Setup& setup)
        {
            for (const bool isInput : { true, false })
            {
                // Entry 0 of each list is "NONE", so the simulator must be found at a position
                // greater than 0.
                const int position = (isInput ? setup.getInputList() : setup.getOutputList()).indexOf (InstrumentSimulator::deviceName);
                ASSERT_GT (position, 0);
                // handlePortMenu takes a menu item id, which is the list position plus one; id 0
                // is a dismissed menu, as another test shows.
                setup.handlePortMenu (isInput, position + 1);
            }

            // Both ports are chosen before waiting, so the status goes online only once the
            // instrument has answered on the opened pair.
            ASSERT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }));
        }

        // The status text is read from the page's own label, which can lag behind the main
        // component's status text.
        juce::String statusShown (MIDI_Setup& setup) { return setup.getStatusLabel().getText(); }
    };
}

//==============================================================================
TEST_F (EditorMidiPage, ChoosingTheSimulatorsPortsTurnsTheStatusOnlineAndOkRemembersThem)
{
    auto& setup = openPage();
    // Fills the whole editor, and with "NONE" remembered from the last start no input is selected
    // and both lamps stay dark.
    EXPECT_EQ (setup.getBounds(), main.getLocalBounds());
    EXPECT_EQ (setup.getSelectedInput(), 0);
    EXPECT_EQ (setup.getInputLamp(), MIDI_Setup::Lamp::dark);
    EXPECT_EQ (setup.getOutputLamp(), MIDI_Setup::Lamp::dark);
    EXPECT_EQ (statusShown (setup), juce::String (MainComp::offlineText));

    // The menu offers "NONE" and every device, the simulator among them.
    const auto menuTexts = [&setup] (bool isInput)
    {
        // Walks the popup menu's items in order so their texts can be compared with the page's
        // port list, entry for entry.
        juce::StringArray texts;
        const auto menu = setup.buildPortMenu (isInput);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts;
    };
    // The input menu matches the input list exactly, "NONE" first.
    EXPECT_EQ (menuTexts (true), setup.getInputList());
    EXPECT_EQ (menuTexts (true)[0], juce::String ("NONE"));
    EXPECT_TRUE (menuTexts (false).contains (InstrumentSimulator::deviceName));

    chooseSimulator (setup);
    // Waits on the page's label as well, since chooseSimulator only waited for the main
    // component's status.
    EXPECT_TRUE (pumpUntil ([&] { return statusShown (setup) == MainComp::onlineText; }));
    EXPECT_EQ (setup.getInputLamp(), MIDI_Setup::Lamp::open);
    EXPECT_EQ (setup.getOutputLamp(), MIDI_Setup::Lamp::open);
    EXPECT_EQ (setup.getInputList()[setup.getSelectedInput()], juce::String (InstrumentSimulator::deviceName));
    // The screenshot is taken while the page is open and online.
    EXPECT_TRUE (saveScreenshot (snapshot (main), "midi-setup"));

    // OK writes the chosen ports to the port file and closes the page.
    clickButton (setup.getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return main.getMidiSetup() == nullptr; }));

    PortFile stored;
    // settings[0] holds the input port and settings[1] the output port, both the simulator's name
    // after OK.
    stored.parse (rig.folder.read (PortFile::fileName));
    EXPECT_EQ (stored.settings[0], juce::String (InstrumentSimulator::deviceName));
    EXPECT_EQ (stored.settings[1], juce::String (InstrumentSimulator::deviceName));

    // A second controller built from the same folder stands for the next start: it opens both
    // ports from the file by itself.
    MidiCntrState nextStart { rig.service, rig.folder.path() };
    EXPECT_TRUE (nextStart.getPorts().isOpen (true));
    EXPECT_TRUE (nextStart.getPorts().isOpen (false));
}

TEST_F (EditorMidiPage, NoneClosesTheInputAndTheMidiButtonClosesThePage)
{
    auto& setup = openPage();
    chooseSimulator (setup);

    // Item id 1 is "NONE" (list position 0), so the input closes at once and the selection returns
    // to 0.
    setup.handlePortMenu (true, 1);
    EXPECT_EQ (setup.getSelectedInput(), 0);
    EXPECT_FALSE (controller.getPorts().isOpen (true));
    // The lamp follows the port's state asynchronously, so it is waited for; the output stays
    // open.
    EXPECT_TRUE (pumpUntil ([&] { return setup.getInputLamp() == MIDI_Setup::Lamp::dark; }));
    EXPECT_EQ (setup.getOutputLamp(), MIDI_Setup::Lamp::open);

    setup.handlePortMenu (true, 0);                                   // dismissed
    setup.handlePortMenu (true, setup.getInputList().size() + 1);     // no such entry
    // Neither a dismissed menu nor an id past the list's end changes the selection.
    EXPECT_EQ (setup.getSelectedInput(), 0);

    // The page covers the editor, but a click on "MIDI" still reaches the button.
    main.setVisible (true);
    auto& midiButton = *main.getEditorPanel().getAppBar().getFunctionButton (AppBar::midiId);
    // The button's centre is converted into the main component's coordinates so that a hit test
    // can be made there.
    const auto centre = main.getLocalPoint (&midiButton, midiButton.getLocalBounds().getCentre());
    auto* hit = main.getComponentAt (centre);
    // The hit may land on a child of the button, which still delivers the click to it.
    EXPECT_TRUE (hit == &midiButton || midiButton.isParentOf (hit));
    // A point away from the app bar lands on the page itself, so the page does cover the editor.
    EXPECT_EQ (main.getComponentAt (juce::Point<int> (600, 150)), &setup);

    // Pressing MIDI again closes the page; the closed input is still written to the port file.
    clickButton (midiButton);
    ASSERT_TRUE (pumpUntil ([&] { return main.getMidiSetup() == nullptr; }));

    PortFile stored;
    stored.parse (rig.folder.read (PortFile::fileName));
    EXPECT_EQ (stored.settings[0], juce::String ("NONE"));
}

TEST_F (EditorMidiPage, ClockAndSysexOptionsAreStoredAndComeBackAtTheNextStart)
{
    auto& setup = openPage();
    // Before any change the sysex label shows the stored size "256".
    EXPECT_EQ (setup.getSysexLabel().getText(), juce::String ("256"));

    // Each switch press writes the settings file at once; the clock byte reads 1 without pressing
    // OK.
    press (setup.getClockSwitch(), 5, 5);
    EXPECT_TRUE (controller.isClockOn());
    EXPECT_EQ (rig.folder.read (SettingsBlock::fileName)[SettingsBlock::clockByte], 1);

    // Total recall is on by default here; the press turns it off in both the controller and the
    // switch.
    ASSERT_TRUE (controller.isTotalRecallOn());
    EXPECT_TRUE (setup.getTotalRecallSwitch().getState());
    press (setup.getTotalRecallSwitch(), 5, 5);
    EXPECT_FALSE (controller.isTotalRecallOn());

    // Menu id 2 stands for option 1 (ids are option plus one); id 0 is a dismissed menu and leaves
    // the label as it was.
    setup.handleSysexMenu (2);
    EXPECT_EQ (setup.getSysexLabel().getText(), juce::String ("SySex Size"));
    setup.handleSysexMenu (0);
    EXPECT_EQ (setup.getSysexLabel().getText(), juce::String ("SySex Size"));

    clickButton (setup.getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return main.getMidiSetup() == nullptr; }));

    // The next start reads the clock, total recall and sysex option back from the folder.
    MidiCntrState nextStart { rig.service, rig.folder.path() };
    EXPECT_TRUE (nextStart.isClockOn());
    EXPECT_FALSE (nextStart.isTotalRecallOn());
    EXPECT_EQ (nextStart.getPorts().sysexBufferSizeOption, 1);

    // A page opened again shows what is stored; any option but 0 reads "SySex Size".
    controller.getPorts().sysexBufferSizeOption = 5;
    auto& again = openPage();
    EXPECT_EQ (again.getSysexLabel().getText(), juce::String ("SySex Size"));
    EXPECT_TRUE (again.getClockSwitch().getState());
    EXPECT_FALSE (again.getTotalRecallSwitch().getState());
    // The app bar's MIDI button stays lit while the page is open.
    EXPECT_TRUE (main.getEditorPanel().getAppBar().getFunctionButton (AppBar::midiId)->getState()) << "lit while the page is open";
}

//==============================================================================
TEST_F (EditorMidiPage, TheGlobalPanelEditsTheInstrumentAndShowsWhatItSends)
{
    auto& setup = openPage();
    chooseSimulator (setup);

    // The global panel hides the page's notes while it is open and sits at a fixed place in the
    // page.
    clickButton (setup.getGlobalsButton());
    ASSERT_TRUE (pumpUntil ([&] { return setup.getGlobalPanel() != nullptr; }));
    EXPECT_FALSE (setup.getNotes().isVisible());
    auto& panel = *setup.getGlobalPanel();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (38, 285, 750, 350));
    // The panel's values are only valid once the controller has received the globals dump from the
    // instrument.
    ASSERT_TRUE (pumpUntil ([&] { return controller.globalsReceived(); }));

    // Knob: 30 right and 10 up from 50 gives 50 + 15 + 5 with a step of 2.
    auto& fine = *panel.getControl (1);
    ASSERT_EQ (fine.getValue(), 50);
    press (fine, 30, 30);
    drag (fine, 60, 20, { 30, 30 });
    release (fine, 60, 20, { 30, 30 });
    // The value is only checked after release, since the drag moves it in steps of 2.
    EXPECT_EQ (fine.getValue(), 70);

    // Switch and menu.
    auto& controllers = *panel.getControl (7);
    ASSERT_EQ (controllers.getValue(), 1);
    // Samples the pixel under the switch's lamp at (14, 10), converted into the main component's
    // coordinates, from a full snapshot.
    const auto lampOnScreen = [&]
    {
        const auto at = main.getLocalPoint (&controllers, juce::Point<int> (14, 10));
        return snapshot (main).getPixelAt (at.x, at.y);
    };
    const auto litLamp = lampOnScreen();
    // The switch starts at 1, so one press turns it off and its lamp must be at least 0.2 darker
    // than before.
    press (controllers, 10, 10);
    const auto darkLamp = lampOnScreen();
    EXPECT_GT (litLamp.getBrightness(), darkLamp.getBrightness() + 0.2f) << litLamp.toString() << " " << darkLamp.toString();
    // Menu id 4 sets global 16 to value 3 (id minus one), as the simulator check below expects.
    panel.getControl (16)->handleValueMenu (4);

    // DeviceRig's wait is used here, not pumpUntil, because the check reads the simulator's state.
    EXPECT_TRUE (DeviceRig::waitUntil ([&] { return rig.simulator.globalValue (1) == 70 && rig.simulator.globalValue (7) == 0
                                                    && rig.simulator.globalValue (16) == 3; }));

    // The other way: a global set at the instrument shows once its dump arrives.
    auto& potMode = *panel.getControl (13);
    const auto before = snapshot (potMode);
    // The global is changed at the simulator only; the panel learns of it only through the dump
    // that requestGlobals asks for.
    rig.simulator.setGlobalValue (13, 2);
    controller.requestGlobals();
    ASSERT_TRUE (pumpUntil ([&] { return potMode.getValue() == 2 && main.getStatusText() == MainComp::onlineText; }));
    // One more pump lets the repaint that follows the new value happen before the second snapshot.
    pump();
    const auto after = snapshot (potMode);
    bool repainted = false;
    // Stops at the first differing pixel; any difference shows that the menu was redrawn.
    for (int x = 0; x < after.getWidth() && ! repainted; ++x)
        for (int y = 0; y < after.getHeight() && ! repainted; ++y)
            repainted = before.getPixelAt (x, y) != after.getPixelAt (x, y);
    EXPECT_TRUE (repainted) << "the menu shows \"Jump\" now";

    EXPECT_TRUE (saveScreenshot (snapshot (main), "midi-setup-globals"));

    // The close mark reacts only on the mark.
    press (panel, panel.getWidth() - 10, 16);
    pump (200);
    EXPECT_NE (setup.getGlobalPanel(), nullptr);
    // 18 pixels from the right edge hits the mark; closing brings the notes back.
    press (panel, panel.getWidth() - 18, 16);
    ASSERT_TRUE (pumpUntil ([&] { return setup.getGlobalPanel() == nullptr; }));
    EXPECT_TRUE (setup.getNotes().isVisible());

    // GLOBALS opens and closes it.
    setup.toggleGlobals();
    EXPECT_NE (setup.getGlobalPanel(), nullptr);
    setup.toggleGlobals();
    EXPECT_EQ (setup.getGlobalPanel(), nullptr);
}

//==============================================================================
TEST_F (EditorMidiPage, FindInstrumentPicksTheSimulatorAmongOtherPorts)
{
    // Two extra ports: one that never answers the identity request, and one that gives an identity
    // reply which is not the simulator's.
    VirtualIdentityDevice silent (rig.service, "Quiet Box", {});
    VirtualIdentityDevice keyboard (rig.service, "Other Keyboard", VirtualIdentityDevice::identityReply (0x01, 0x2A, 0x00));

    auto& setup = openPage();
    // NONE, the simulator and the two extra devices make at least four inputs.
    EXPECT_GE (setup.getInputList().size(), 4);
    clickButton (setup.getFindButton());
    // The search is given its own time limit plus two seconds, since every silent port is waited
    // on until that limit.
    ASSERT_TRUE (pumpUntil ([&] { return setup.getSearchText().startsWith ("Found"); }, InstrumentFinder::timeLimitMs + 2000))
        << setup.getSearchText();

    EXPECT_TRUE (pumpUntil ([&] { return statusShown (setup) == MainComp::onlineText; }));
    // After the search the page itself selects the simulator on both lists and opens both ports.
    EXPECT_EQ (setup.getInputList()[setup.getSelectedInput()], juce::String (InstrumentSimulator::deviceName));
    EXPECT_EQ (setup.getOutputList()[setup.getSelectedOutput()], juce::String (InstrumentSimulator::deviceName));
    EXPECT_EQ (setup.getInputLamp(), MIDI_Setup::Lamp::open);
    EXPECT_EQ (setup.getOutputLamp(), MIDI_Setup::Lamp::open);
}

TEST_F (EditorMidiPage, FindInstrumentSaysSoWhenNothingAnswers)
{
    // With the simulator silent no port answers, so the search ends with a "No ..." message and
    // leaves the ports closed.
    rig.simulator.setSilent (true);
    auto& setup = openPage();
    clickButton (setup.getFindButton());
    ASSERT_TRUE (pumpUntil ([&] { return setup.getSearchText().startsWith ("No "); }, InstrumentFinder::timeLimitMs + 2000))
        << setup.getSearchText();
    EXPECT_EQ (setup.getInputLamp(), MIDI_Setup::Lamp::dark);
    EXPECT_FALSE (controller.getPorts().isOpen (false));
}

//==============================================================================
namespace
{
    /** The editor with an output that records when each message is due. */
    struct EditorLatency : public ::testing::Test
    {
        // Recorded sends are flushed through the controller's own ports, and take() empties the
        // record so each test starts without earlier calls.
        EditorLatency()
        {
            rig.service.flush = [this] { controller.getPorts().flush(); };
            rig.service.take();
        }

        // The flush hook captures this fixture, so it is cleared before the fixture goes away.
        ~EditorLatency() override { rig.service.flush = nullptr; }

        /** When the first message of a host edit is due, and the time around the call. */
        struct Timing { double before, due, after; };

        Timing sendEdit (int value)
        {
            // Clears the record first, so the first recorded call is the one this edit caused.
            rig.service.take();
            const double before = juce::Time::getMillisecondCounterHiRes();
            // before and after bracket the call, so a due time between them plus the delay proves
            // the delay was applied.
            controller.applyEdit ({ ProgramEdit::Origin::host, 1, value });
            const double after = juce::Time::getMillisecondCounterHiRes();
            const auto calls = rig.service.take();
            EXPECT_FALSE (calls.empty());
            // A due time of -1 marks an edit that sent nothing.
            return { before, calls.empty() ? -1.0 : calls.front().startMs, after };
        }

        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::RecordingRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
    };
}

TEST_F (EditorLatency, TheSliderStoresWholeMillisecondsForTheRateInUseAndTimedSendsFollow)
{
    // The rate is set before the main component is built, so the sync section shows it from the
    // start.
    controller.setSampleRate (48000);
    MainComp main (processor);
    main.showMidiSetup (true);
    auto& sync = main.getMidiSetup()->getSync();
    EXPECT_EQ (sync.getRateLabel().getText(), juce::String ("48000 Hz"));

    // 12.7 ms lies between two pixels of the bar.
    auto& slider = sync.getSlider();
    press (slider, 100, 9);
    // The point 18 + 12.7 × 0.164 ≈ 20.08 lies between pixels 20 and 21; the stored delay is cut
    // to whole milliseconds, 12.
    dragTo (slider, 18.0f + 12.7f * 0.164f, 9.0f, { 100, 9 });
    // Release is at pixel 20, the drag's truncated pixel, so the value set by the drag is kept.
    release (slider, 20, 9, { 100, 9 });

    // Entry 1 is the 48000 Hz delay and entry 0 stays 0; the sync section holds the same numbers.
    EXPECT_EQ (controller.getDelays()[1], 12);
    EXPECT_EQ (controller.getDelays()[0], 0) << "other rates keep their own delay";
    EXPECT_EQ (sync.getDelays()[1], 12);

    const auto delayed = sendEdit (60);
    // The send is due 12 ms after the call, within the window between before and after.
    EXPECT_GE (delayed.due, delayed.before + 12.0);
    EXPECT_LE (delayed.due, delayed.after + 12.0);

    // NRPN sends keep their wire order: an edit never goes out before the one ahead of it, so
    // the next one is free to go at once only after the delayed edit is due.
    while (juce::Time::getMillisecondCounterHiRes() <= delayed.due + 1.0)
        juce::Thread::sleep (1);

    // The entry that applies at 44100 Hz holds no delay, so this edit is due within the call.
    controller.setSampleRate (44100);
    const auto prompt = sendEdit (61 + 128);
    EXPECT_GE (prompt.due, prompt.before);
    EXPECT_LE (prompt.due, prompt.after);

    // Closing with OK stores the settings file, which must be exactly SettingsBlock::size bytes.
    main.closeMidiSetupWithOk();
    const auto stored = rig.folder.read (SettingsBlock::fileName);
    ASSERT_EQ ((int) stored.getSize(), SettingsBlock::size);
    const auto* bytes = static_cast<const juce::uint8*> (stored.getData());
    EXPECT_EQ (std::vector<int> (bytes + 68, bytes + 72), (std::vector<int> { 0, 0, 1, 77 }));
    // The four bytes at 176 hold the 12 ms delay, most significant byte first.
    EXPECT_EQ (std::vector<int> (bytes + 176, bytes + 180), (std::vector<int> { 0, 0, 0, 12 }));

    // The next start reads the 48000 Hz delay back.
    MidiCntrState nextStart { rig.service, rig.folder.path() };
    EXPECT_EQ (nextStart.getDelays()[1], 12);
}
