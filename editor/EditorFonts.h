#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The editor's one typeface, "Arial".

    The editor's text boxes are laid out for Arial's metrics. Where Arial itself
    is not installed (Linux), JUCE does not follow the system's font
    substitution, so the name is resolved here once: Arial, else Liberation
    Sans (Arial's metric twin), else the default sans-serif face.
*/
namespace EditorFonts
{
    /** The family actually used for "Arial". */
    const juce::String& arialFamily();

    /** Arial at the given height and style flags (juce::Font::plain, bold ...). */
    juce::Font arial (float height, int styleFlags = juce::Font::plain);
}
