/*
 * Checks the table of global settings in GlobalSettings: each global's name, control kind, range,
 * visibility, NRPN number and the text shown for each value. Numbers that the table does not
 * describe, such as -1 and 26, come back empty and hidden.
 */
#include <gtest/gtest.h>
#include "model/GlobalSettings.h"

using namespace GlobalSettings;

//==============================================================================
TEST (GlobalSettings, NamesKindsRangesAndVisibility)
{
    // Each row gives a global number with its expected name, kind, maximum and whether it is
    // shown; the minimum is 0 for every row. The rows for 26 and -1 expect no name, the knob kind,
    // maximum 0 and hidden.
    const struct { int k; const char* name; GlobalKind kind; int max; bool shown; } cases[] = {
        { 0, "Coarse", GlobalKind::knob, 24, true },
        { 1, "Fine", GlobalKind::knob, 100, true },
        { 2, "MIDI Channel:", GlobalKind::menu, 16, true },
        { 6, "MIDI Param Recv.", GlobalKind::menu, 3, true },
        { 7, "MIDI Controller Enable", GlobalKind::switchLamp, 1, true },
        { 11, "Local Control", GlobalKind::switchLamp, 1, false },
        { 12, "Audio Output", GlobalKind::menu, 1, true },
        { 16, "Pedal 1 Mode", GlobalKind::menu, 5, true },
        { 18, "Pressure Enable", GlobalKind::switchLamp, 1, true },
        { 21, "", GlobalKind::menu, 1, false },
        { 23, "MIDI Arp Notes", GlobalKind::switchLamp, 1, true },
        { 24, "", GlobalKind::menu, 1, false },
        { 25, "Alt. Tuning Scale:", GlobalKind::menu, 16, true },
        { 26, "", GlobalKind::knob, 0, false },
        { -1, "", GlobalKind::knob, 0, false },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE puts the global number on every failure from the five checks below.
        SCOPED_TRACE ("global " + std::to_string (c.k));
        EXPECT_EQ (globalName (c.k), juce::String (c.name));
        EXPECT_EQ (globalKind (c.k), c.kind);
        EXPECT_EQ (globalMax (c.k), c.max);
        EXPECT_EQ (globalShown (c.k), c.shown);
        EXPECT_EQ (globalMin (c.k), 0);
    }
}

TEST (GlobalSettings, NrpnIsOffsetFromTheGlobalNumber)
{
    // Global k answers to NRPN 1024 + k, e.g. global 2 to 1026; numbers outside 0..numGlobals-1
    // give -1.
    for (int k = 0; k < numGlobals; ++k)
        EXPECT_EQ (globalNrpn (k), 1024 + k) << k;

    EXPECT_EQ (globalNrpn (-1), -1);
    EXPECT_EQ (globalNrpn (numGlobals), -1);
}

//==============================================================================
TEST (GlobalSettings, ValueTexts)
{
    // Each row gives a global, a raw value and the expected text. Knob values are offset: Coarse
    // shows value - 12 and Fine value - 50, so 24 reads 12 and 0 reads -50. Some values past a
    // menu's words read empty (global 2 at 17 or 127, global 25 at 17 to 19), while others read as
    // plain numbers.
    const struct { int k, value; const char* text; } cases[] = {
        // A new model reads all zeros before the first dump arrives.
        { 0, 0, "-12" }, { 0, 24, "12" }, { 1, 0, "-50" }, { 1, 100, "50" }, { 2, 0, "ALL CHANNELS" },
        { 2, 1, "CHANNEL 1" }, { 2, 16, "CHANNEL 16" }, { 2, 17, "" }, { 2, 127, "" },
        { 3, 1, "Intr with send" }, { 3, 3, "Ext with send" }, { 3, 4, "4" },
        // Clock cable allows 2 but has no word for it.
        { 4, 0, "MIDI port" }, { 4, 1, "USB" }, { 4, 2, "2" },
        { 5, 2, "OFF" }, { 6, 1, "NRPN only" }, { 9, 1, "MIDI Port" }, { 10, 3, "MIDI/USB" },
        { 13, 1, "Pass Thru" }, { 14, 1, "Normally Closed" }, { 15, 1, "Arp Hold On/Off" },
        { 16, 0, "Breath CC#2" }, { 17, 5, "LP Filter Half" }, { 17, 6, "6" },
        { 19, 0, "Curve 1" }, { 20, 3, "Curve 4" }, { 20, 4, "4" },
        // Switches and the unnamed globals show plain numbers.
        { 7, 0, "0" }, { 7, 1, "1" }, { 11, 5, "5" }, { 21, 0, "0" }, { 24, 1, "1" },
        { 25, 0, "1. 12-Tone Equal Temp" }, { 25, 8, "9. Just Inton in A with 7-limit Tritone at D#" },
        { 25, 16, "17. Arabic 12-Tone" }, { 25, 17, "" }, { 25, 18, "" }, { 25, 19, "" }, { 25, 20, "20" },
        { 26, 3, "3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (globalValueText (c.k, c.value), juce::String (c.text)) << "global " << c.k << ", value " << c.value;
}

TEST (GlobalSettings, EveryValueInRangeHasAText)
{
    // Walks every value from 0 to each global's maximum, so a menu whose word list is shorter than
    // its range must still produce some text, as global 4 does with "2".
    for (int k = 0; k < numGlobals; ++k)
        for (int value = 0; value <= globalMax (k); ++value)
            EXPECT_FALSE (globalValueText (k, value).isEmpty()) << "global " << k << ", value " << value;
}
