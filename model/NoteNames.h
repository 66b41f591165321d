#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Note names as the instrument's owners read them: note 36 is "C3", note 60 "C5". */
namespace NoteNames
{
    inline juce::String name (int note)
    {
        static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        return juce::isPositiveAndBelow (note, 128) ? juce::String (names[note % 12]) + juce::String (note / 12)
                                                    : juce::String();
    }
}
