/*
 * Draws one line of text over an optional fill and one-pixel frame, and turns a press inside its
 * edges into an onClick call. The style set last decides what paint adds under the text.
 */
#include "StsLabel.h"
#include "editor/EditorFonts.h"

StsLabel::StsLabel() : font (EditorFonts::arial (12.0f)) {}

void StsLabel::setTextAndFont (const juce::String& t, const juce::String& fontName, float height)
{
    text = t;
    // Only the exact name "Arial" goes through EditorFonts; any other name builds a plain
    // juce::Font. Resetting colour and justification here undoes earlier setTextColour and
    // setJustification calls.
    font = fontName == "Arial" ? EditorFonts::arial (height) : juce::Font (fontName, height, juce::Font::plain);
    textColour = juce::Colours::white;
    justification = juce::Justification::centred;
    repaint();
}

void StsLabel::setColours (juce::Colour fill, juce::Colour frame)
{
    fillColour = fill;
    frameColour = frame;
    style = framed;
    repaint();
}

void StsLabel::setText (const juce::String& t)
{
    if (t == text)
        return;

    text = t;
    repaint();
}

void StsLabel::setTextColour (juce::Colour c)   { textColour = c; repaint(); }
void StsLabel::setJustification (juce::Justification j) { justification = j; repaint(); }
void StsLabel::setStyle (int newStyle)         { style = newStyle; repaint(); }

void StsLabel::paint (juce::Graphics& g)
{
    // Framed also passes this test, so a frame is always drawn over a fill.
    if (style > plain)
        g.fillAll (fillColour);

    if (style > filled)
    {
        g.setColour (frameColour);
        g.drawRect (getLocalBounds(), 1);
    }

    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, getLocalBounds(), justification, true);
}

void StsLabel::mouseDown (const juce::MouseEvent& e)
{
    if (e.x >= 1 && e.x < getWidth() && e.y > 0 && e.y < getHeight() && onClick != nullptr)
        onClick();
}
