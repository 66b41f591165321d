/*
 * A menu icon that highlights on hover and reports openLibraryCommand through onClick on each
 * mouse release.
 */
#include "AppSetBarBut.h"

AppSetBarBut::AppSetBarBut()
{
    setSize (36, 36);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    if (hover)
    {
        g.setColour (juce::Colour (0xff2a2b2e));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), 4.0f);
    }

    g.setColour (hover ? juce::Colour (0xffd0d0d0) : juce::Colour (0xff999999));

    // Three 20×3 bars starting at x 8, centred in the 36-px square.
    for (int y : { 8, 14, 20 })
        g.fillRect (8, y, 20, 3);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // Once set to 128 the value stays; nothing resets it.
    command = openLibraryCommand;

    if (onClick != nullptr)
        onClick (command);
}

void AppSetBarBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void AppSetBarBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}
