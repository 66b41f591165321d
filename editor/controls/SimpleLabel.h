#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** A filled one-line label that shortens its text with an ellipsis when it does not fit. */
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel();

    void setText (const juce::String&);
    const juce::String& getText() const noexcept { return text; }
    void setFillColour (juce::Colour);
    void setTextColour (juce::Colour);
    void setFontHeight (float height, int styleFlags = juce::Font::plain);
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
