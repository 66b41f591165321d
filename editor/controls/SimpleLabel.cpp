/*
 * A label that fills its bounds with one colour and draws one line of Arial text over it. Each
 * setter stores its value and repaints.
 */
#include "SimpleLabel.h"
#include "editor/EditorFonts.h"

SimpleLabel::SimpleLabel()
{
    setSize (100, 20);
}

void SimpleLabel::setText (const juce::String& t)           { text = t; repaint(); }
void SimpleLabel::setFillColour (juce::Colour c)              { fillColour = c; repaint(); }
void SimpleLabel::setTextColour (juce::Colour c)              { textColour = c; repaint(); }
void SimpleLabel::setJustification (juce::Justification j)    { justification = j; repaint(); }

void SimpleLabel::setFontHeight (float height, int styleFlags)
{
    fontHeight = height;
    fontStyle = styleFlags;
    repaint();
}

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);

    // An empty text leaves only the fill.
    if (text.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (EditorFonts::arial (fontHeight, fontStyle));
    // The text box is always 20 pixels high from the top, whatever the component's height. The
    // last argument shortens text that does not fit with an ellipsis.
    g.drawText (text, 0, 0, getWidth(), 20, justification, true);
}
