#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The texts in which the instrument shows parameter values, and the names of the
    library categories.

    Every operation is a pure function of its arguments; the class holds no data.
*/
class ParDes
{
public:
    //==============================================================================
    /** The display types the parameter table and the editor's controls use. */
    enum DisplayType
    {
        plainNumber = 0,
        layerMode = 1,
        arpMode = 2,
        arpRange = 3,
        arpRepeats = 4,
        arpClockDivide = 5,
        tempo = 6,
        modDestination = 7,
        delayTimeSync = 8,
        glideMode = 9,
        lfoFrequencySync = 10,
        lfoShape = 11,
        onOff = 12,
        noteName = 13,
        oscillatorShape = 14,
        characterWave = 15,
        pitchBendRange = 16,
        modSource = 17,
        splitNoteName = 18,
        unisonMode = 20,
        signed127 = 21,
        signed50 = 22,
        signed64 = 23,
        delayFilterMode = 24,
        unisonKeyAssign = 180
    };

    static constexpr int numCategories = 26;
    static constexpr int numModulationDestinations = 105;

    //==============================================================================
    /** The text of a value of the given display type; the value is taken as an unsigned byte. */
    static juce::String displayText (int type, int value);

    /** The library category's name, empty for a number outside 0..25. */
    static juce::String categoryName (int category);

    /** All modulation destination names in value order (display type 7). */
    static juce::StringArray modulationDestinations();

    /** All library category names in category order. */
    static juce::StringArray categoryNames();
};
