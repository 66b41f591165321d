/*
 * Describes each instrument global by a table entry built once on first lookup, and answers name,
 * kind, range, NRPN and value-text queries from it. The entries are made by small builder
 * functions and sit in global-number order, so an entry's position in buildTable is its global
 * number and sets its NRPN. Every public query goes through find, which returns null outside
 * 0..25, and each query then falls back to a fixed default: empty name, plain number text, knob
 * kind, maximum 0, NRPN -1 or not shown.
 */
#include "GlobalSettings.h"
#include <limits>
#include <vector>

namespace GlobalSettings
{
namespace
{
    //==============================================================================
    struct Global
    {
        juce::String name;
        GlobalKind kind = GlobalKind::knob;
        // Values run from 0 to max; no entry stores a minimum.
        int max = 0;
        bool shown = true;
        int offset = 0;            // a knob shows value - offset
        juce::StringArray texts;   // a menu's texts for values 0, 1, ...
        int blankUntil = 0;        // values from texts.size() up to here show nothing
    };

    // A knob shows value minus offset, so Coarse (max 24, offset 12) runs from -12 at 0 to 12 at
    // 24.
    Global knob (const char* name, int max, int offset)
    {
        Global g;
        g.name = name;
        g.max = max;
        g.offset = offset;
        return g;
    }

    // A lamp has no texts, so its value text is the bare number 0 or 1.
    Global lamp (const char* name)
    {
        Global g;
        g.name = name;
        g.kind = GlobalKind::switchLamp;
        g.max = 1;
        return g;
    }

    // blankUntil defaults to 0, so unless it is given, every value past the texts shows as its
    // number.
    Global menu (const char* name, int max, const juce::StringArray& texts, int blankUntil = 0)
    {
        Global g;
        g.name = name;
        g.kind = GlobalKind::menu;
        g.max = max;
        g.texts = texts;
        g.blankUntil = blankUntil;
        return g;
    }

    // Takes the entry by value and returns the changed copy, so it can wrap any of the builders.
    Global hidden (Global g)
    {
        g.shown = false;
        return g;
    }

    juce::StringArray channels()
    {
        // Index 0 is all channels and index c is channel c, so a menu value equals its channel
        // number.
        juce::StringArray result;
        result.add ("ALL CHANNELS");

        for (int channel = 1; channel <= 16; ++channel)
            result.add ("CHANNEL " + juce::String (channel));

        return result;
    }

    std::vector<Global> buildTable()
    {
        const juce::StringArray pedalModes { "Breath CC#2", "Foot Cnt CC#4", "Expression CC#11",
                                             "Master Volume", "LP Filter", "LP Filter Half" };
        const juce::StringArray curves { "Curve 1", "Curve 2", "Curve 3", "Curve 4" };
        const juce::StringArray scales { "1. 12-Tone Equal Temp",
                                         "2. Harmonic Series",
                                         "3. Carlos Harmonic 12 Tone",
                                         "4. Meantone Temperament",
                                         "5. 1/4-Tone Equal Temp",
                                         "6. 19-Tone Equal Temp",
                                         "7. 31-Tone Equal Temp",
                                         "8. Pythagorean C",
                                         "9. Just Inton in A with 7-limit Tritone at D#",
                                         "10. 3-5 Lattice in A",
                                         "11. 3-7 Lattice in A",
                                         "12. Other Music 7-Limit Black Keys in C",
                                         "13. Dan Schmidt Pelog/Slendro",
                                         "14. Yamaha Just Major C",
                                         "15. Yamaha Just Minor C",
                                         "16. Harry Partch 11-limit 43 Note Just Inton",
                                         "17. Arabic 12-Tone" };

        // The instrument shows no channel above 16 and keeps three blank slots after
        // its last tuning scale; anything else without a word is shown as a number.
        return {
            knob ("Coarse", 24, 12),
            knob ("Fine", 100, 50),
            menu ("MIDI Channel:", 16, channels(), std::numeric_limits<int>::max()),
            menu ("MIDI Clock Mode", 3, { "Internal", "Intr with send", "External", "Ext with send" }),
            menu ("MIDI Clock Cable", 2, { "MIDI port", "USB" }),
            menu ("MIDI Param Send", 2, { "NRPN", "CC", "OFF" }),
            menu ("MIDI Param Recv.", 3, { "All", "NRPN only", "CC only", "OFF" }),
            lamp ("MIDI Controller Enable"),
            lamp ("MIDI SysEx Enable"),
            menu ("MIDI SysEx Cable", 2, { "NONE", "MIDI Port", "USB" }),
            menu ("MIDI Out Select", 3, { "OFF", "MIDI", "USB", "MIDI/USB" }),
            hidden (lamp ("Local Control")),
            menu ("Audio Output", 1, { "Stereo", "Mono" }),
            menu ("Pot Mode", 2, { "Relative", "Pass Thru", "Jump" }),
            menu ("Sustain Polarity", 1, { "Normally Open", "Normally Closed" }),
            menu ("Sustain Mode", 1, { "Sustain", "Arp Hold On/Off" }),
            menu ("Pedal 1 Mode", 5, pedalModes),
            menu ("Pedal 2 Mode", 5, pedalModes),
            lamp ("Pressure Enable"),
            menu ("Pressure Curve", 3, curves),
            menu ("Velocity Curve", 3, curves),
            hidden (menu ("", 1, {})),
            lamp ("Screen Server"),
            lamp ("MIDI Arp Notes"),
            hidden (menu ("", 1, {})),
            menu ("Alt. Tuning Scale:", 16, scales, 20),
        };
    }

    const Global* find (int k)
    {
        // Built on the first call and kept; the debug check ties the table length to numGlobals,
        // so adding or removing an entry without changing numGlobals trips it.
        static const std::vector<Global> table = buildTable();
        jassert (table.size() == numGlobals);

        // k is checked against both ends, so negative numbers also return null.
        return k >= 0 && k < (int) table.size() ? &table[(size_t) k] : nullptr;
    }
}

//==============================================================================
juce::String globalName (int k)
{
    const auto* g = find (k);
    return g != nullptr ? g->name : juce::String();
}

juce::String globalValueText (int k, int value)
{
    const auto* g = find (k);

    if (g == nullptr)
        return juce::String (value);

    // Knobs never use texts: Fine at 50 shows "0".
    if (g->kind == GlobalKind::knob)
        return juce::String (value - g->offset);

    // A value with a text gets that text; MIDI Channel 3 shows "CHANNEL 3".
    if (juce::isPositiveAndBelow (value, g->texts.size()))
        return g->texts[value];

    // Values past the texts but below blankUntil show nothing: the scale menu has 17 texts and
    // blankUntil 20, so 17, 18 and 19 are blank and 20 shows "20"; MIDI Channel leaves every value
    // from 17 up blank.
    if (value >= g->texts.size() && value < g->blankUntil)
        return {};

    // Negative values, and values at or past blankUntil, fall through to the plain number.
    return juce::String (value);
}

GlobalKind globalKind (int k)
{
    const auto* g = find (k);
    return g != nullptr ? g->kind : GlobalKind::knob;
}

int globalMax (int k)
{
    const auto* g = find (k);
    return g != nullptr ? g->max : 0;
}

// The argument is unused; every global starts at 0.
int globalMin (int)
{
    return 0;
}

int globalNrpn (int k)
{
    // k = 25 gives NRPN 1049; the table entry is only used for the range check.
    return find (k) != nullptr ? firstGlobalNrpn + k : -1;
}

bool globalShown (int k)
{
    const auto* g = find (k);
    return g != nullptr && g->shown;
}
}
