/*
 * Tests ParDes's text lookups: displayText for each display type and value, categoryName, and the
 * category and modulation-destination lists. Each table row gives a type or category, an input and
 * the exact text expected. An empty string is expected for values past a type's last entry and for
 * types with no texts. The last test ties each list to the single lookups, so a menu built from a
 * list shows the same words as a single label.
 */
#include <gtest/gtest.h>
#include "model/ParDes.h"

//==============================================================================
// For each display type: its first and last word and the first value past them.
TEST (ParDes, DisplayTextOfEveryTypeThroughItsEdges)
{
    // Numeric types shift the byte: type 21 subtracts 127 (0 gives -127, 255 gives 128), 22
    // subtracts 50 and 23 subtracts 64. Note types 13 and 18 start at C0 with twelve values per
    // octave, so 60 gives C5 and 255 (21 * 12 + 3) gives D#21.
    const struct { int type, value; const char* text; } cases[] = {
        { 0, 0, "0" }, { 0, 64, "64" }, { 0, 255, "255" },
        { 1, 0, "Normal" }, { 1, 1, "Split A|B" }, { 1, 2, "Stack A+B" }, { 1, 3, "" },
        { 2, 0, "Up" }, { 2, 2, "Up + Down" }, { 2, 4, "Random" }, { 2, 5, "" },
        { 3, 0, "1 Octave" }, { 3, 2, "3 Octaves" }, { 3, 3, "" },
        { 4, 0, "0" }, { 4, 3, "3" }, { 4, 4, "" },
        { 5, 0, "Half Note" }, { 5, 3, "1/8 Half Swing" }, { 5, 10, "1/32" }, { 5, 13, "64th N T" }, { 5, 14, "" },
        { 6, 30, "30 bpm" }, { 6, 250, "250 bpm" },
        { 7, 0, "Off" }, { 7, 5, "Osc All Freq" }, { 7, 15, "Sub Osc Level" }, { 7, 53, "Delay All Time" },
        { 7, 88, "All Env Release" }, { 7, 89, "Mod 1 Amount" }, { 7, 104, "Mod 16 Amount" }, { 7, 105, "" },
        { 8, 0, "64th" }, { 8, 8, "Dotted 1/4." }, { 8, 11, "Whole" }, { 8, 12, "" },
        { 9, 0, "FixRate" }, { 9, 3, "FixTime A" }, { 9, 4, "" },
        { 10, 0, "32nd Trip" }, { 10, 5, "8th " }, { 10, 15, "32 Qrtr" }, { 10, 16, "" },
        { 11, 0, "Triangle" }, { 11, 1, "Rev. Sawtooth" }, { 11, 7, "Random" }, { 11, 8, "" },
        { 12, 0, "OFF" }, { 12, 1, "ON" }, { 12, 2, "" },
        { 13, 0, "C0" }, { 13, 11, "B0" }, { 13, 60, "C5" }, { 13, 120, "C10" }, { 13, 127, "G10" },
        { 13, 255, "D#21" }, { 18, 61, "C#5" }, { 18, 255, "D#21" },
        { 14, 0, "Off" }, { 14, 5, "Tines" }, { 14, 19, "Violet Noise" }, { 14, 20, "" },
        { 15, 0, "Tines" }, { 15, 11, "Meh" }, { 15, 12, "" },
        { 16, 0, "OFF" }, { 16, 1, "1 Semitones" }, { 16, 11, "11 Semitones" }, { 16, 12, "1 Octave" },
        { 16, 13, "13 Semitones" }, { 16, 23, "23 Semitones" }, { 16, 24, "2 Octaves" }, { 16, 25, "" },
        { 17, 0, "Off" }, { 17, 9, "Lowpass Env" }, { 17, 21, "CC#2 Foot Pedal" }, { 17, 27, "Audio Out" },
        { 17, 28, "" },
        { 20, 0, "1 Voice" }, { 20, 1, "All Voices" }, { 20, 2, "" },
        { 21, 0, "-127" }, { 21, 127, "0" }, { 21, 254, "127" }, { 21, 255, "128" },
        { 22, 0, "-50" }, { 22, 50, "0" }, { 22, 100, "50" },
        { 23, 0, "-64" }, { 23, 64, "0" }, { 23, 127, "63" },
        { 24, 0, "Lowpass" }, { 24, 1, "Highpass" }, { 24, 2, "" },
        { 180, 0, "Low Note" }, { 180, 5, "Last Retrig" }, { 180, 6, "" },
        // Types without texts.
        { 19, 3, "" }, { 25, 0, "" }, { 179, 0, "" }, { 181, 0, "" }, { -1, 0, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ParDes::displayText (c.type, c.value), juce::String (c.text))
            << "type " << c.type << ", value " << c.value;
}

TEST (ParDes, ValuesAreReadAsUnsignedBytes)
{
    // A stored -1 (an arpeggiator rest step) and values wider than a byte.
    const struct { int type, value; const char* text; } cases[] = {
        { 0, -1, "255" }, { 0, 256, "0" }, { 0, 300, "44" }, { 13, -1, "D#21" }, { 21, -1, "128" },
        { 12, 257, "ON" }, { 7, -256, "Off" },
    };

    // Each value is reduced to its low byte before lookup: 300 becomes 44, 257 becomes 1 so type
    // 12 shows ON, -256 becomes 0 so type 7 shows Off, and -1 becomes 255, giving D#21 and 128.
    for (const auto& c : cases)
        EXPECT_EQ (ParDes::displayText (c.type, c.value), juce::String (c.text))
            << "type " << c.type << ", value " << c.value;
}

//==============================================================================
TEST (ParDes, CategoryNames)
{
    // Category 0 has its own unassigned text; 26 and above, and negative values, give an empty
    // string.
    const struct { int category; const char* name; } cases[] = {
        { 0, "- Not Assigned -" }, { 1, "Keys" }, { 7, "Sync" }, { 13, "Instruments" }, { 23, "Sound FX" },
        { 25, "Arpeggiator" }, { 26, "" }, { -1, "" }, { 255, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ParDes::categoryName (c.category), juce::String (c.name)) << "category " << c.category;
}

TEST (ParDes, ListsAgreeWithTheSingleTexts)
{
    const auto categories = ParDes::categoryNames();
    // The list's length must equal numCategories, and each entry must equal categoryName at that
    // index.
    ASSERT_EQ (categories.size(), ParDes::numCategories);

    for (int c = 0; c < categories.size(); ++c)
        EXPECT_EQ (categories[c], ParDes::categoryName (c));

    const auto destinations = ParDes::modulationDestinations();
    ASSERT_EQ (destinations.size(), ParDes::numModulationDestinations);

    for (int v = 0; v < destinations.size(); ++v)
    {
        // Each destination must match displayText under modDestination and be non-empty, so a menu
        // has no blank entries.
        EXPECT_EQ (destinations[v], ParDes::displayText (ParDes::modDestination, v));
        EXPECT_FALSE (destinations[v].isEmpty()) << v;
    }

    // A menu built from the list must not offer the same destination twice.
    auto unique = destinations;
    // removeDuplicates (false) compares case-sensitively; any repeated entry would make the copy
    // shorter.
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), destinations.size());
}
