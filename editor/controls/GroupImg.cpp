/*
 * Shows and hides a coloured shade. showAt places it, and showFor brings it to the front and can
 * start a one-shot timer that calls hide. hide stops the timer and parks the shade off screen.
 * paint fills only while the shade is shown, and a press runs onClick.
 */
#include "GroupImg.h"

namespace
{
    const juce::Rectangle<int> parked { -100, -100, 2, 2 };
}

GroupImg::GroupImg (juce::Colour fill) : colour (fill)
{
    setBounds (parked);
}

void GroupImg::showAt (juce::Rectangle<int> area)
{
    setBounds (area);
    shown = true;
    setVisible (true);
}

void GroupImg::showFor (int ms)
{
    shown = true;
    setVisible (true);
    toFront (false);

    if (ms > 0)
        startTimer (ms);
}

void GroupImg::hide()
{
    stopTimer();
    shown = false;
    setVisible (false);
    setBounds (parked);
}

void GroupImg::timerCallback()
{
    hide();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (shown)
        g.fillAll (colour);
}

void GroupImg::mouseDown (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        onClick();
}
