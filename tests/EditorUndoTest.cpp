// Undo, redo and compare of the current program: every step a person takes in the
// editor or on the instrument can be undone and redone, and the instrument and the
// host follow each time.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"
#include "model/ProgramDiff.h"
#include "model/ProgramFiles.h"

#include <thread>

using namespace EditorTest;

namespace
{
    // Points MainComp at a fixed 1920 by 1200 display area for as long as it lives and clears it
    // with an empty rectangle afterwards. As the fixture's first member it is built before `main`
    // and destroyed after it, so the editor only ever sees the test area.
    struct ScopedDisplay
    {
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    /** The editor's main component on the simulated instrument, both holding the same program. */
    struct UndoWithInstrument : public ::testing::Test
    {
        // Brings the model, the simulated instrument and the editor into step before any test
        // runs. It requests the edit buffer, waits until the controller's program equals the
        // simulator's, waits for the online status, and lets late change messages arrive. Only
        // then does it reset the history on that program, so each test starts with no steps.
        UndoWithInstrument()
        {
            controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
            EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }, 5000));
            EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
            pump (60);
            processor.getHistory().reset (controller.currentProgramData(), slot());
        }

        // The slot number the history is keyed by, with 99 programs to a bank. For example, bank 2
        // and program 4 give 202, the same number the program-selection test passes to
        // `selectProgram`.
        int slot() const { return controller.getCurrentBank() * 99 + controller.getCurrentProgram(); }

        // The group is looked up on page 0, and the index is the model parameter index. The tests
        // pair `control (3, 85)` with `controller.getValue (85)`.
        StsCont& control (int group, int index) { return *panel().getGroup (0, group).findControl (index); }
        EditorPanel& panel() { return main.getEditorPanel(); }

        /** True once the instrument and the host hold the model's program (the last two bytes
            never travel). */
        bool instrumentAndHostFollow()
        {
            // Pumps for up to five seconds until the model and the simulator agree on bytes 0 to
            // 1021. The host check then runs once, without further pumping.
            return pumpUntil ([&]
            {
                const auto model = controller.currentProgramData(), instrument = rig.simulator.editBuffer();
                return std::equal (model.begin(), model.begin() + 1022, instrument.begin());
            }, 5000) && hostShowsModel();
        }

        // Walks every host program parameter, skips those that map to nothing in the program, and
        // requires the host's normalised value to equal value divided by maximum within 1e-6. For
        // example, a value of 64 with a maximum of 127 must read about 0.504.
        bool hostShowsModel()
        {
            const auto& table = controller.getTable();

            for (int h = 0; h < ParameterTable::numHostProgramParameters; ++h)
            {
                const int p = table.parameterOfHost (h);

                if (p < ParameterTable::numProgramParameters
                    && std::abs (processor.getParameter (h) - (float) controller.getValue (p) / (float) table.parameterMax (p)) > 1.0e-6f)
                    return false;
            }

            return true;
        }

        // Presses at the control's hot spot, drags one pixel at a time to the right and releases
        // at the end. Every drag carries the press point, so `mouseAt` marks the events as
        // dragged. With knob 85 at 64, a 16-pixel drag yields the step "64 -> 80".
        void dragKnob (StsCont& c, int pixels)
        {
            const auto at = c.hotSpot();
            press (c, at.x, at.y);
            for (int dx = 1; dx <= pixels; ++dx)
                drag (c, at.x + dx, at.y, at);
            release (c, at.x + pixels, at.y, at);
        }

        // Gives queued change messages time to reach the history, the host and the instrument
        // before the next check.
        void watched() { pump (80); }

        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig;
        // Members are built in declaration order. The processor takes the rig's service and
        // folder, `controller` refers into the processor, and `main` takes the processor, so
        // moving any of them up would hand over an unbuilt object.
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        MainComp main { processor };
    };
}

//==============================================================================
TEST_F (UndoWithInstrument, EveryKindOfStepUndoesAndRedoesWithTheInstrumentAndTheHostFollowing)
{
    struct Step
    {
        const char* what;
        std::function<void (UndoWithInstrument&)> act;
        bool sent;               // false: the step itself sends nothing (a paste, a recalled preset)
        juce::String undoText;   // empty: only the start is checked
    };

    // A program that always differs from the current one at byte 85. That byte moves by 40 within
    // 0 to 159, so 64 becomes 104 and 130 becomes 10. Byte 402 is also set to 'Q'.
    auto other = controller.currentProgramData();
    other[85] = (juce::uint8) ((other[85] + 40) % 160);
    other[402] = 'Q';

    const Step steps[] = {
        { "knob drag", [] (UndoWithInstrument& t)
          {
              // Knob 85 was turned to 64 before the loop, which makes this undo text predictable.
              t.dragKnob (t.control (3, 85), 16);
          }, true, "Undo A LPF Freq 64 -> 80" },
        { "envelope drag", [] (UndoWithInstrument& t)
          {
              auto& env = *t.panel().getGroup (0, 5).getEnvelope();
              // Handle 1 is dragged 15 pixels right and 15 up. The wait on `isWritePending` makes
              // sure the envelope's change has been sent before the step is checked.
              const auto segment = env.handlePosition (1).toInt();
              env.mouseDown (mouseAt (env, segment));
              env.mouseDrag (mouseAt (env, segment + juce::Point<int> (15, -15), segment));
              env.mouseUp (mouseAt (env, segment + juce::Point<int> (15, -15), segment));
              ASSERT_TRUE (pumpUntil ([&] { return ! env.isWritePending(); }));
          }, true, {} },
        { "menu choice", [] (UndoWithInstrument& t)
          {
              auto& shape = t.control (1, 12);
              // Menu item ids are the value plus one. Stepping by 3 within the 19 shapes always
              // picks a different one. For example, shown value 17 gives (20 % 19) + 1 = item 2,
              // which is value 1.
              shape.handleValueMenu ((shape.getShownValue() + 3) % 19 + 1);
          }, true, {} },
        { "paste", [other] (UndoWithInstrument& t) { t.controller.storeProgram (false, 0, 0, other); }, false, {} },
        { "preset recalled", [] (UndoWithInstrument& t) { t.processor.setCurrentProgram (5); }, false, {} },
        { "knob turned on the instrument", [] (UndoWithInstrument& t)
          {
              // Moves knob 86 by 30 within 0 to 127, so 110 becomes 12. The wait ensures the model
              // has taken the instrument's value before the step is checked.
              const int value = (t.controller.getValue (86) + 30) % 128;
              t.rig.simulator.turnKnob (86, value);
              ASSERT_TRUE (pumpUntil ([&] { return t.controller.getValue (86) == value; }));
          }, true, {} },
    };

    // Fixes the start of knob 85 at 64. `refreshAll` makes the panel show that value before the
    // first drag.
    rig.simulator.turnKnob (85, 64);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (85) == 64; }));
    watched();
    main.refreshAll();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        watched();
        // The program and step count before each step. Undo must bring back exactly this program,
        // and the step must add exactly one entry.
        const auto before = controller.currentProgramData();
        const int stepsBefore = processor.getHistory().getNumSteps();

        step.act (*this);
        watched();
        const auto after = controller.currentProgramData();
        ASSERT_NE (after, before);
        // A paste or a recalled preset sends nothing itself, so only the host is checked. Steps
        // that send must also reach the instrument.
        ASSERT_TRUE (step.sent ? instrumentAndHostFollow() : hostShowsModel());
        EXPECT_EQ (processor.getHistory().getNumSteps(), stepsBefore + 1) << "one step";

        if (step.undoText.isNotEmpty())
            EXPECT_EQ (processor.getHistory().undoText(), step.undoText);

        // Command-Z through the main component's key handling must undo the step and resend the
        // program. Command-Shift-Z must then redo it, again reaching the instrument and the host.
        ASSERT_TRUE (main.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (controller.currentProgramData(), before);
        EXPECT_TRUE (instrumentAndHostFollow());

        ASSERT_TRUE (main.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (controller.currentProgramData(), after);
        EXPECT_TRUE (instrumentAndHostFollow());
    }

    // Every step back to the program as it was loaded.
    while (processor.getHistory().canUndo())
        processor.undo();

    EXPECT_EQ (processor.getHistory().getNumSteps(), 0);
    // After every step is undone, the instrument and host must hold the program as loaded in the
    // constructor.
    EXPECT_TRUE (instrumentAndHostFollow());
}

TEST_F (UndoWithInstrument, SelectingAnotherProgramStartsANewHistoryAndTheEditMenuNamesTheSteps)
{
    rig.simulator.turnKnob (85, 64);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (85) == 64; }));
    watched();
    main.refreshAll();
    dragKnob (control (3, 85), 16);
    watched();

    // Collects the text of each top-level item, so the Edit menu's Undo and Redo entries can be
    // checked by name.
    auto texts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray result;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.add (it.getItem().text);
        return result;
    };

    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Undo A LPF Freq 64 -> 80"));
    // With nothing to redo, the Redo entry carries no step name.
    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Redo"));

    // Bank 2, program 4 is slot 202. The history must drop its steps and the Edit menu must show a
    // bare "Undo".
    controller.selectProgram (2 * 99 + 4, true, true);
    watched();
    EXPECT_FALSE (processor.getHistory().canUndo());
    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Undo"));
}

TEST_F (UndoWithInstrument, ABurstOfAutomationTooLongForTheHistorysQueueLeavesUndoRestoringWhatTheHostSet)
{
    // More host edits than the history's queue holds arrive from the host's thread before the
    // message thread takes any: whatever it missed, the history must start from the program
    // as it then is, or undoing the next step would bring values back that the host changed.
    dragKnob (control (3, 85), 16);
    watched();
    ASSERT_TRUE (processor.getHistory().canUndo());

    const auto& table = controller.getTable();
    // Runs on a thread other than the message thread and changes up to 400 host parameters. It
    // skips those outside the program, knob 85 (which the undo step holds) and any with a maximum
    // below 2. Each value moves up by one and wraps, so 127 with a maximum of 127 becomes 0.
    std::thread hostThread ([&]
    {
        for (int h = 0, changed = 0; h < ParameterTable::numHostProgramParameters && changed < 400; ++h)
        {
            const int p = table.parameterOfHost (h);

            if (p >= ParameterTable::numProgramParameters || p == 85 || table.parameterMax (p) < 2)
                continue;

            const int value = (controller.getValue (p) + 1) % (table.parameterMax (p) + 1);
            processor.getParameters()[h]->setValue ((float) value / (float) table.parameterMax (p));
            ++changed;
        }
    });
    // Joining before pumping means every edit is queued before the message thread handles any of
    // them.
    hostThread.join();
    watched();

    const auto automated = controller.currentProgramData();
    EXPECT_FALSE (processor.getHistory().canUndo()) << "steps before the lost edits are no longer known";

    // A paste records a fresh step on top of the automated program. Undoing it must return to that
    // program, not to the one before the knob drag.
    auto pasted = automated;
    pasted[402] = 'Q';
    controller.storeProgram (false, 0, 0, pasted);
    watched();
    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (controller.currentProgramData(), automated);
    EXPECT_TRUE (instrumentAndHostFollow());
}

TEST_F (UndoWithInstrument, CompareSwitchesToTheStoredProgramAndBackByteForByteAtTheInstrument)
{
    // Bytes 1022 and 1023 never travel, so they are zeroed here. That lets the simulator's edit
    // buffer equal the stored slot byte for byte.
    auto stored = controller.getBank (0).slotRecord (0);
    stored[1022] = stored[1023] = 0;
    controller.getBank (0).storeSlot (0, stored);
    controller.setCurrentBank (0);
    controller.setCurrentProgramNumber (0);

    // Byte 85 moves by 50 within 0 to 159 and byte 254 by 9 within 0 to 127, so the edited program
    // differs from the stored one.
    auto edited = stored;
    edited[85] = (juce::uint8) ((edited[85] + 50) % 160);
    edited[254] = (juce::uint8) ((edited[254] + 9) % 128);
    // The model, the history and the instrument all take the edited program, so compare has
    // something distinct to switch from.
    controller.storeProgram (false, 0, 0, edited);
    processor.getHistory().reset (edited, slot());
    controller.sendEditBuffer (edited);
    ASSERT_TRUE (instrumentAndHostFollow());

    auto& button = *panel().getAppBar().getFunctionButton (AppBar::compareId);
    // The first click switches to the stored program at the instrument and in the model and lights
    // the button. The second click returns to the edited program.
    button.getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return processor.isComparing(); }));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == stored; }));
    EXPECT_EQ (controller.currentProgramData(), stored);
    EXPECT_TRUE (pumpUntil ([&] { return button.getState(); }));

    button.getChildButton()->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! processor.isComparing(); }));
    EXPECT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == edited; }));
    EXPECT_EQ (controller.currentProgramData(), edited);
    EXPECT_TRUE (hostShowsModel());

    // An edit while comparing leaves compare with the stored program as the new start.
    button.getChildButton()->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return rig.simulator.editBuffer() == stored; }));
    main.refreshAll();
    auto& freq = control (3, 85);
    const int start = controller.getValue (85);
    // A 5-pixel drag while comparing must leave compare, turn the button off and move knob 85 by
    // exactly 5.
    dragKnob (freq, 5);
    EXPECT_FALSE (processor.isComparing());
    EXPECT_TRUE (pumpUntil ([&] { return ! button.getState(); }));
    EXPECT_EQ (controller.getValue (85), start + 5);

    // Undoing that drag lands on the stored program's value, with nothing left to undo. This shows
    // the stored program became the history's start.
    processor.undo();
    EXPECT_EQ (controller.getValue (85), stored[85]);
    EXPECT_FALSE (processor.getHistory().canUndo());
    EXPECT_TRUE (instrumentAndHostFollow());
}

//==============================================================================
namespace
{
    /** The last value each of the plug-in's parameters reported to the host. */
    struct HostReports : public juce::AudioProcessorParameter::Listener
    {
        // Listens to every parameter from construction until destruction. `last` keeps only the
        // most recent value per index, so each case builds its own instance to see only its own
        // reports.
        explicit HostReports (juce::AudioProcessor& p) : processor (p)
        {
            for (auto* parameter : processor.getParameters())
                parameter->addListener (this);
        }

        ~HostReports() override
        {
            for (auto* parameter : processor.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int index, float value) override { last[index] = value; }
        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessor& processor;
        std::map<int, float> last;
    };
}

TEST_F (UndoWithInstrument, EveryOriginEntersOnceWithTheInstrumentTheHostAndTheHistoryFollowingAsItsOwn)
{
    // How an origin reaches the instrument: one NRPN data entry, literal MIDI bytes, or nothing at
    // all.
    enum class Wire { nrpn, bytes, nothing };

    struct Case
    {
        const char* what;
        std::function<void (UndoWithInstrument&)> act;
        int index;                            // the model index that changes; -1 for a whole program
        int value;
        Wire wire;
        std::vector<juce::uint8> bytes;       // Wire::bytes: what the instrument receives
        int hostIndex;                        // the parameter the host hears of (-1: none)
        bool hostReport;                      // the plug-in reports the value to the host
        juce::String undoText;                // empty: no step
    };

    const auto& table = controller.getTable();
    const int cutoffHost = table.hostIndexOf (85), resonanceHost = table.hostIndexOf (86), automatedHost = table.hostIndexOf (87);
    // One past `firstControllerHostIndex`, matching controller number 1 in the `0xB0, 0x01`
    // message the wheel case expects.
    const int modWheelHost = TonvexAudioProcessor::firstControllerHostIndex + 1;
    // Undo texts start with "Undo ", the parameter's label and a space. The cases append their
    // "from -> to" part where it is known.
    const auto label = [&table] (int index) { return "Undo " + ProgramDiff::parameterLabel (index, table) + " "; };

    rig.simulator.turnKnob (85, 64);
    rig.simulator.turnKnob (86, 20);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (86) == 20; }));
    watched();
    main.refreshAll();
    processor.getHistory().reset (controller.currentProgramData(), slot());

    // The clipboard holds the program as it starts; the cases before the paste change it.
    const auto pasted = controller.currentProgramData();
    // The name is read through `DSI_Program` with trailing spaces removed. The category and paste
    // steps are both named after it.
    const juce::String pastedName = [&] { DSI_Program p; p.setData (pasted.data(), pasted.size()); return p.nameText().trimEnd(); }();
    main.getMenus().handleEditMenu (1);
    // Both values step away from the current one, so the menu case and the category case always
    // change the model.
    const int shape = (controller.getValue (12) + 3) % 19;
    const int category = (controller.getValue (ProgramFormat::categoryOffset) + 1) % ParDes::numCategories;

    const Case cases[] = {
        { "knob in the editor", [] (UndoWithInstrument& t) { t.control (3, 85).setValue (90, true); },
          85, 90, Wire::nrpn, {}, cutoffHost, true, label (85) + "64 -> 90" },
        { "menu in the editor", [shape] (UndoWithInstrument& t) { t.control (1, 12).handleValueMenu (shape + 1); },
          12, shape, Wire::nrpn, {}, table.hostIndexOf (12), true, label (12) },
        { "modulation wheel", [] (UndoWithInstrument& t) { t.main.getKeyboard().getModWheel().setWheel (77, true); },
          -2, 77, Wire::bytes, { 0xB0, 0x01, 77 }, modWheelHost, true, {} },
        { "host automation", [=] (UndoWithInstrument& t)
          {
              // Sets parameter 87 to 33 steps of its host maximum. The host made this change
              // itself, so no report back is expected and no history step is recorded.
              t.processor.setParameter (automatedHost, 33.0f / (float) t.processor.hostParameterMaximum (automatedHost));
          }, 87, 33, Wire::nrpn, {}, automatedHost, false, {} },
        { "knob turned on the instrument", [] (UndoWithInstrument& t) { t.rig.simulator.turnKnob (86, 50); },
          86, 50, Wire::nothing, {}, resonanceHost, true, label (86) + "20 -> 50" },
        { "category menu", [category] (UndoWithInstrument& t) { t.main.getMenus().handleCategoryMenu (EditorMenus::currentProgramCategory, 0, 0, category + 1); },
          ProgramFormat::categoryOffset, category, Wire::nothing, {}, -1, false, "Undo Program \"" + pastedName + "\"" },
        { "program pasted", [] (UndoWithInstrument& t) { t.main.getMenus().handleEditMenu (2); },
          -1, 0, Wire::nothing, {}, -1, false, "Undo Program \"" + pastedName + "\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostReports reports { processor };
        const int from = rig.simulator.receivedMessages().size();
        const int stepsBefore = processor.getHistory().getNumSteps();

        c.act (*this);

        // The model holds the change; the history has its step, or none once it took what came.
        if (c.index >= 0)
            ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (c.index) == c.value; }));
        else if (c.index == -1)
            ASSERT_EQ (controller.currentProgramData(), pasted);

        if (c.undoText.isEmpty())
        {
            // Handles any queued edit notes before counting. An origin that leaves no step must
            // also leave the count unchanged afterwards.
            processor.takeEditNotes();
            EXPECT_EQ (processor.getHistory().getNumSteps(), stepsBefore);
        }
        else
        {
            EXPECT_TRUE (pumpUntil ([&] { return processor.getHistory().getNumSteps() == stepsBefore + 1; }));
            EXPECT_TRUE (processor.getHistory().undoText().startsWith (c.undoText)) << processor.getHistory().undoText();
        }

        // The instrument receives exactly what the origin needs, then the marker.
        ASSERT_TRUE (rig.flushFrom (controller));
        auto received = rig.received (from);
        received.pop_back();

        switch (c.wire)
        {
            case Wire::nrpn:
                // Exactly one data entry must arrive, carrying the parameter's NRPN and the new
                // value.
                EXPECT_EQ (DeviceRig::dataEntries (received), (std::vector<std::pair<int, int>> { { table.nrpnOf (c.index), c.value } }));
                break;
            case Wire::bytes:
                EXPECT_EQ (received, (std::vector<std::vector<juce::uint8>> { c.bytes }));
                break;
            case Wire::nothing:
                EXPECT_TRUE (received.empty()) << received.size() << " messages";
                break;
        }

        // The host reads the new value, and hears of it unless it made the change itself.
        if (c.hostIndex >= 0)
        {
            // The host value is the model value over the host maximum, for example 90 over the
            // cutoff's maximum.
            const float expected = (float) c.value / (float) processor.hostParameterMaximum (c.hostIndex);
            EXPECT_NEAR (processor.getParameter (c.hostIndex), expected, 1.0e-6f);

            if (c.hostReport)
                EXPECT_TRUE (pumpUntil ([&] { return reports.last.count (c.hostIndex) != 0
                                                     && std::abs (reports.last[c.hostIndex] - expected) < 1.0e-6f; }));
        }

        EXPECT_TRUE (hostShowsModel());
    }

    // Undo goes back through every recorded step; automation stays as the host set it.
    while (processor.getHistory().canUndo())
        processor.undo();

    // Knobs 85 and 86 return to their starting values, while 87 keeps the 33 that automation set,
    // because automation recorded no step.
    EXPECT_EQ (controller.getValue (85), 64);
    EXPECT_EQ (controller.getValue (86), 20);
    EXPECT_EQ (controller.getValue (87), 33);
    EXPECT_TRUE (instrumentAndHostFollow());
}

TEST_F (UndoWithInstrument, APitchWheelMoveRightAfterTheInstrumentsBendReachesTheInstrument)
{
    rig.simulator.sendPitchBend (1000);
    // The editor's wheel shows the 14-bit bend divided by 128, so 1000 reads as 7.
    ASSERT_TRUE (pumpUntil ([&] { return main.getKeyboard().getPitchWheel().getValue() == 1000 / 128; }));

    // The host has just heard of the instrument's bend: its echoes are held off for a while,
    // which must not hold off the editor's own wheel.
    processor.reportInstrumentEdits (false);
    const int from = rig.simulator.receivedMessages().size();
    // Wheel position 80 must go out as `0xE0, 0x00, 80`, with the low byte 0 and the high byte 80.
    // The host must read 80 × 128 / 16383, about 0.625.
    main.getKeyboard().getPitchWheel().setWheel (80, true);

    ASSERT_TRUE (rig.flushFrom (controller));
    auto received = rig.received (from);
    received.pop_back();
    EXPECT_EQ (received, (std::vector<std::vector<juce::uint8>> { { 0xE0, 0x00, 80 } }));
    EXPECT_NEAR (processor.getParameter (TonvexAudioProcessor::pitchBendHostIndex), 80.0f * 128.0f / 16383.0f, 1.0e-6f);
}
