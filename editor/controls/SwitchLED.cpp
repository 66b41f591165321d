/*
 * A labelled on/off switch: a click in the LED column flips the state, repaints and reports it,
 * while setState changes it silently.
 */
#include "SwitchLED.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

SwitchLED::SwitchLED (const juce::String& l, float height)
    : label (l), fontHeight (height), led (EditorArt::get (EditorArt::switchLed))
{
    setBounds (54, 21, 100, 15);
}

void SwitchLED::setState (bool s)
{
    state = s;
    repaint();
}

void SwitchLED::paint (juce::Graphics& g)
{
    // The LED picture holds the unlit frame at x 0 and the lit one at x 15, each 14 by 9.
    g.drawImage (led, 0, 5, 14, 9, state ? 15 : 0, 0, 14, 9);
    g.setColour (juce::Colour (0xfffefefe));
    g.setFont (EditorFonts::arial (fontHeight));
    g.drawText (label, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    if (e.x > 19)
        return;

    state = ! state;
    repaint();

    if (onStateChange != nullptr)
        onStateChange (state);
}
