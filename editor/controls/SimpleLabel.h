#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** A filled one-line label that shortens its text with an ellipsis when it does not fit. */
class SimpleLabel : public juce::Component
{
public:
    /** An empty 100x20 label. */
    SimpleLabel();

    /** Changes the text and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }
    /** The colour the label is filled with. */
    void setFillColour (juce::Colour);
    /** The colour of the text. */
    void setTextColour (juce::Colour);
    /** The Arial height and style of the text. */
    void setFontHeight (float height, int styleFlags = juce::Font::plain);
    /** How the text is placed. */
    void setJustification (juce::Justification);

    void paint (juce::Graphics&) override;

private:
    juce::Colour fillColour { 0xff000000 }, textColour { 0xffffffff };
    float fontHeight = 12.0f;
    int fontStyle = juce::Font::plain;
    juce::Justification justification { juce::Justification::centredLeft };
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};
