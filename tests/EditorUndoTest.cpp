// Undo, redo and compare of the current program: every step a person takes in the
// editor or on the instrument can be undone and redone, and the instrument and the
// host follow each time.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "editor/EditorPanel.h"
#include "editor/MainComp.h"
#include "host/TonvexAudioProcessor.h"
#include "model/ProgramFiles.h"

using namespace EditorTest;

namespace
{
    struct ScopedDisplay
    {
        explicit ScopedDisplay (juce::Rectangle<int> area) { MainComp::setDisplayAreaForTesting (area); }
        ~ScopedDisplay() { MainComp::setDisplayAreaForTesting ({}); }
    };

    /** The editor's main component on the simulated instrument, both holding the same program. */
    struct UndoWithInstrument : public ::testing::Test
    {
        UndoWithInstrument()
        {
            controller.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
            EXPECT_TRUE (pumpUntil ([&] { return controller.currentProgramData() == rig.simulator.editBuffer(); }, 5000));
            EXPECT_TRUE (pumpUntil ([&] { return main.getStatusText() == MainComp::onlineText; }, 5000));
            pump (60);
            processor.getHistory().reset (controller.currentProgramData(), slot());
        }

        int slot() const { return controller.getCurrentBank() * 99 + controller.getCurrentProgram(); }

        StsCont& control (int group, int index) { return *panel().getGroup (0, group).findControl (index); }
        EditorPanel& panel() { return main.getEditorPanel(); }

        /** True once the instrument and the host hold the model's program (the last two bytes
            never travel). */
        bool instrumentAndHostFollow()
        {
            return pumpUntil ([&]
            {
                const auto model = controller.currentProgramData(), instrument = rig.simulator.editBuffer();
                return std::equal (model.begin(), model.begin() + 1022, instrument.begin());
            }, 5000) && hostShowsModel();
        }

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

        void dragKnob (StsCont& c, int pixels)
        {
            const auto at = c.hotSpot();
            press (c, at.x, at.y);
            for (int dx = 1; dx <= pixels; ++dx)
                drag (c, at.x + dx, at.y, at);
            release (c, at.x + pixels, at.y, at);
        }

        void watched() { pump (80); }

        ScopedDisplay display { { 0, 0, 1920, 1200 } };
        DeviceRig::SimulatedRig rig;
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

    auto other = controller.currentProgramData();
    other[85] = (juce::uint8) ((other[85] + 40) % 160);
    other[402] = 'Q';

    const Step steps[] = {
        { "knob drag", [] (UndoWithInstrument& t)
          {
              t.dragKnob (t.control (3, 85), 16);
          }, true, "Undo A LPF Freq 64 -> 80" },
        { "envelope drag", [] (UndoWithInstrument& t)
          {
              auto& env = *t.panel().getGroup (0, 5).getEnvelope();
              const auto segment = env.handlePosition (1).toInt();
              env.mouseDown (mouseAt (env, segment));
              env.mouseDrag (mouseAt (env, segment + juce::Point<int> (15, -15), segment));
              env.mouseUp (mouseAt (env, segment + juce::Point<int> (15, -15), segment));
              ASSERT_TRUE (pumpUntil ([&] { return ! env.isWritePending(); }));
          }, true, {} },
        { "menu choice", [] (UndoWithInstrument& t)
          {
              auto& shape = t.control (1, 12);
              shape.handleValueMenu ((shape.getShownValue() + 3) % 19 + 1);
          }, true, {} },
        { "paste", [other] (UndoWithInstrument& t) { t.controller.storeProgram (false, 0, 0, other); }, false, {} },
        { "preset recalled", [] (UndoWithInstrument& t) { t.processor.setCurrentProgram (5); }, false, {} },
        { "knob turned on the instrument", [] (UndoWithInstrument& t)
          {
              const int value = (t.controller.getValue (86) + 30) % 128;
              t.rig.simulator.turnKnob (86, value);
              ASSERT_TRUE (pumpUntil ([&] { return t.controller.getValue (86) == value; }));
          }, true, {} },
    };

    rig.simulator.turnKnob (85, 64);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getValue (85) == 64; }));
    watched();
    main.refreshAll();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        watched();
        const auto before = controller.currentProgramData();
        const int stepsBefore = processor.getHistory().getNumSteps();

        step.act (*this);
        watched();
        const auto after = controller.currentProgramData();
        ASSERT_NE (after, before);
        ASSERT_TRUE (step.sent ? instrumentAndHostFollow() : hostShowsModel());
        EXPECT_EQ (processor.getHistory().getNumSteps(), stepsBefore + 1) << "one step";

        if (step.undoText.isNotEmpty())
            EXPECT_EQ (processor.getHistory().undoText(), step.undoText);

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

    auto texts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray result;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.add (it.getItem().text);
        return result;
    };

    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Undo A LPF Freq 64 -> 80"));
    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Redo"));

    controller.selectProgram (2 * 99 + 4, true, true);
    watched();
    EXPECT_FALSE (processor.getHistory().canUndo());
    EXPECT_TRUE (texts (main.getMenus().buildEditMenu()).contains ("Undo"));
}

TEST_F (UndoWithInstrument, CompareSwitchesToTheStoredProgramAndBackByteForByteAtTheInstrument)
{
    auto stored = controller.getBank (0).slotRecord (0);
    stored[1022] = stored[1023] = 0;
    controller.getBank (0).storeSlot (0, stored);
    controller.setCurrentBank (0);
    controller.setCurrentProgramNumber (0);

    auto edited = stored;
    edited[85] = (juce::uint8) ((edited[85] + 50) % 160);
    edited[254] = (juce::uint8) ((edited[254] + 9) % 128);
    controller.storeProgram (false, 0, 0, edited);
    processor.getHistory().reset (edited, slot());
    controller.sendEditBuffer (edited);
    ASSERT_TRUE (instrumentAndHostFollow());

    auto& button = *panel().getAppBar().getFunctionButton (AppBar::compareId);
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
    dragKnob (freq, 5);
    EXPECT_FALSE (processor.isComparing());
    EXPECT_TRUE (pumpUntil ([&] { return ! button.getState(); }));
    EXPECT_EQ (controller.getValue (85), start + 5);

    processor.undo();
    EXPECT_EQ (controller.getValue (85), stored[85]);
    EXPECT_FALSE (processor.getHistory().canUndo());
    EXPECT_TRUE (instrumentAndHostFollow());
}
