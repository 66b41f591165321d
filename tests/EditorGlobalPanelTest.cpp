// The controls of the global settings panel driven by the mouse, with the
// NRPN bytes each edit sends worked out by hand from the instrument's rules.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "editor/Global_Container.h"
#include "host/TonvexAudioProcessor.h"

using namespace EditorTest;
using Messages = std::vector<std::vector<juce::uint8>>;

namespace
{
    struct EditorGlobals : public ::testing::Test
    {
        EditorGlobals()
        {
            rig.service.flush = [this] { controller.getPorts().flush(); };
            rig.service.take();
        }

        // Cleared before the members go, since the hook reaches into the processor's controller.
        ~EditorGlobals() override { rig.service.flush = nullptr; }

        DeviceRig::RecordingRig rig;
        TonvexAudioProcessor processor { rig.service, rig.folder.path() };
        MidiCntrState& controller = processor.getController();
        // Members build in order: the processor from the rig, the controller reference from the
        // processor, the panel from the controller.
        Global_Container panel { controller };
    };

    /** NRPN 1024 + k with a value, as the instrument expects it on channel 1. */
    Messages globalNrpn (int k, int value)
    {
        // The NRPN number goes on controllers 99 and 98 and the value on 6 and 38, seven bits
        // each: k 0 with 13 is number 1024, sent as 8 and 0, then value 13, sent as 0 and 13.
        const int number = 1024 + k;
        return { { 0xB0, 0x63, (juce::uint8) (number >> 7) }, { 0xB0, 0x62, (juce::uint8) (number & 0x7F) },
                 { 0xB0, 0x06, (juce::uint8) (value >> 7) }, { 0xB0, 0x26, (juce::uint8) (value & 0x7F) } };
    }

    juce::StringArray itemTexts (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts;
    }
}

//==============================================================================
TEST (EditorGlbCont, KnobFramesSpanTheRange)
{
    struct Case { int value, maximum, frame; };
    // A value at the maximum gives frame 54 and half of it 27; the table also fixes 56 for 30 of
    // 24 and 0 for a zero maximum.
    for (const auto& c : { Case { 12, 24, 27 }, Case { 0, 24, 0 }, Case { 24, 24, 54 }, Case { 50, 100, 27 },
                           Case { 100, 100, 54 }, Case { 30, 24, 56 }, Case { 3, 0, 0 } })
        EXPECT_EQ (GlbCont::knobFrameFor (c.value, c.maximum), c.frame) << c.value << " of " << c.maximum;
}

TEST_F (EditorGlobals, KnobsStepByTheirRangeAndEachStepIsSent)
{
    // Coarse (0..24) needs 15 pixels a step, Fine (0..100) 2.
    controller.setGlobal (0, 12);
    controller.setGlobal (1, 50);
    rig.service.take();

    auto& coarse = *panel.getControl (0);
    EXPECT_EQ (coarse.getValue(), 12);
    snapshot (coarse);
    EXPECT_EQ (coarse.getKnobFrame(), 27);

    press (coarse, 10, 30);
    drag (coarse, 24, 30, { 10, 30 });
    EXPECT_EQ (coarse.getValue(), 12);
    EXPECT_TRUE (rig.service.takeMessages().empty());
    // 14 pixels leave Coarse at 12 and send nothing; the 15th makes the step to 13, sent as one
    // NRPN.
    drag (coarse, 25, 30, { 10, 30 });
    release (coarse, 25, 30, { 10, 30 });
    EXPECT_EQ (coarse.getValue(), 13);
    EXPECT_EQ (rig.service.takeMessages(), globalNrpn (0, 13));

    auto& fine = *panel.getControl (1);
    press (fine, 30, 30);
    // Right and up both count: 30 pixels right and 10 up make 40, or 20 steps of 2, taking 50 to
    // 70.
    drag (fine, 60, 20, { 30, 30 });
    release (fine, 60, 20, { 30, 30 });
    EXPECT_EQ (fine.getValue(), 70);
    EXPECT_EQ (rig.service.takeMessages(), globalNrpn (1, 70));

    // Dragged far beyond the end: the value stops at the maximum.
    press (fine, 30, 30);
    drag (fine, 900, -900, { 30, 30 });
    EXPECT_EQ (fine.getValue(), 100);
}

TEST_F (EditorGlobals, SwitchesToggleAndTheWheelStopsAtTheirEnds)
{
    auto& pressure = *panel.getControl (18);
    controller.setGlobal (18, 1);
    rig.service.take();

    // Control 18 is a two-value switch standing at 1: the wheel upward keeps it there and sends
    // nothing, a press flips it to 0.
    wheel (pressure, 0.2f);
    EXPECT_EQ (pressure.getValue(), 1);
    EXPECT_TRUE (rig.service.takeMessages().empty()) << "an unchanged value sends nothing";

    press (pressure, 10, 10);
    EXPECT_EQ (pressure.getValue(), 0);
    EXPECT_EQ (rig.service.takeMessages(), globalNrpn (18, 0));

    // At 0 the wheel downward stays put; upward returns it to 1 and sends.
    wheel (pressure, -0.2f);
    EXPECT_TRUE (rig.service.takeMessages().empty());
    wheel (pressure, 0.2f);
    EXPECT_EQ (rig.service.takeMessages(), globalNrpn (18, 1));
}

TEST_F (EditorGlobals, MenusListTheValueTextsAndSendTheChoice)
{
    // 17 items: ALL CHANNELS, then CHANNEL 1 to 16.
    const auto channels = itemTexts (panel.getControl (2)->buildValueMenu());
    ASSERT_EQ (channels.size(), 17);
    EXPECT_EQ (channels[0], juce::String ("ALL CHANNELS"));
    EXPECT_EQ (channels[16], juce::String ("CHANNEL 16"));

    const auto scales = itemTexts (panel.getControl (25)->buildValueMenu());
    ASSERT_EQ (scales.size(), 17);
    EXPECT_EQ (scales[16], juce::String ("17. Arabic 12-Tone"));

    auto& pedal = *panel.getControl (16);
    // Item ids are the value plus one, so id 0 is a dismissed menu and id 4 chooses 3.
    pedal.handleValueMenu (0);                    // dismissed
    EXPECT_TRUE (rig.service.takeMessages().empty());
    pedal.handleValueMenu (4);
    EXPECT_EQ (pedal.getValue(), 3);
    EXPECT_EQ (rig.service.takeMessages(), globalNrpn (16, 3));
}

TEST_F (EditorGlobals, OnlyTheShownGlobalsAreVisibleAndTheCloseMarkIsSmall)
{
    for (int k = 0; k < 26; ++k)
        EXPECT_EQ (panel.getControl (k)->isVisible(), k != 11 && k != 21 && k != 24) << k;

    panel.setBounds (38, 285, 750, 350);
    int closes = 0;
    panel.onClose = [&] { ++closes; };

    struct Case { int x, y; bool closes; };
    // On the 750-wide panel the close mark answers at x 724 (750 - 26) and 732 (750 - 18) but not
    // at 723 or 740, and at y 9 and 16 but not 25.
    for (const auto& c : { Case { 750 - 18, 16, true }, Case { 750 - 10, 16, false }, Case { 750 - 26, 9, true },
                           Case { 750 - 27, 16, false }, Case { 750 - 18, 25, false }, Case { 100, 16, false } })
    {
        const int before = closes;
        press (panel, c.x, c.y);
        EXPECT_EQ (closes - before, c.closes ? 1 : 0) << c.x << "," << c.y;
    }
}
