#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The instrument's global settings: for each global number its name, range, kind
    of control and value texts.

    Global k is byte k of the global dump and is edited with NRPN 1024 + k. Only
    globals 0..25 are shown and edited; the plug-in keeps 100 bytes so that a whole
    dump fits.
*/
namespace GlobalSettings
{
    //==============================================================================
    /** How the global settings panel shows a global. */
    enum class GlobalKind
    {
        knob,        // dragged, shows a number
        switchLamp,  // 0 = off, 1 = on, shows a lamp
        menu         // shows the value's text and opens the list of texts
    };

    constexpr int numGlobals = 26;
    constexpr int globalDataSize = 100;
    constexpr int firstGlobalNrpn = 1024;

    //==============================================================================
    /** The global's name; empty for the unnamed globals 21 and 24 and outside 0..25. */
    juce::String globalName (int k);

    /** The text of a value; a value the instrument has no word for is shown as its number. */
    juce::String globalValueText (int k, int value);

    /** The kind of control that edits the global (knob outside 0..25). */
    GlobalKind globalKind (int k);

    /** The largest value of the global, 0 outside 0..25. */
    int globalMax (int k);

    /** The smallest value of the global: always 0. */
    int globalMin (int k);

    /** The NRPN number that edits global k (1024 + k), -1 outside 0..25. */
    int globalNrpn (int k);

    /** False for the globals the panel leaves out (11, 21, 24) and outside 0..25. */
    bool globalShown (int k);
}
