#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A label that may be filled and framed, and that reports a press inside it
    (the channel label opens the channel menu that way).
*/
class StsLabel : public juce::Component
{
public:
    enum Style { plain = 0, filled = 1, framed = 2 };

    /** Called when the label is pressed inside its frame. */
    std::function<void()> onClick;

    /** An empty plain label in Arial 12. */
    StsLabel();

    /** Sets the text and an Arial-style font by name and height; white, centred. */
    void setTextAndFont (const juce::String& text, const juce::String& fontName, float height);

    /** Fill and frame colours; the label becomes filled and framed. */
    void setColours (juce::Colour fill, juce::Colour frame);

    /** Changes the text; repaints only when it differs. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }

    /** The colour of the text. */
    void setTextColour (juce::Colour c);
    /** How the text is placed. */
    void setJustification (juce::Justification j);
    /** Plain (0), filled (1) or filled and framed (2). */
    void setStyle (int newStyle);
    /** The style. */
    int getStyle() const noexcept { return style; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    int style = plain;
    juce::Font font;
    juce::String text;
    juce::Colour textColour { 0xffffffff }, fillColour { 0xff000000 }, frameColour { 0xff9f9f9f };
    juce::Justification justification { juce::Justification::centred };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsLabel)
};
