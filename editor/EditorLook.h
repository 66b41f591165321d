#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look of the JUCE widgets the editor keeps (the text buttons inside its
    function and dialog buttons, text editors and labels): hardware keys with a
    soft vertical sheen and a hairline edge.

    One instance is shared by every control that uses it (hold it through
    juce::SharedResourcePointer so it outlives the widgets).
*/
class EditorLook : public juce::LookAndFeel_V4
{
public:
    /** Sets the colours of the text editors. */
    EditorLook();

    /** Draws a key: sheen, edge, and a darker face while pressed. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
};
