/*
 * Draws a rounded text button whose face colour follows its lit, pressed and hover states. It
 * reports clicks, entering and leaving through callbacks, each given the button's id. A click
 * needs both the press and the release to happen on this button.
 */
#include "LibBut.h"
#include "editor/EditorFonts.h"

LibBut::LibBut (const juce::String& t, int i, float height)
    : text (t), id (i), fontHeight (height)
{
}

void LibBut::setText (const juce::String& t)
{
    text = t;
    repaint();
}

void LibBut::setLit (bool shouldBeLit)
{
    lit = shouldBeLit;
    repaint();
}

namespace
{
    // A copy is called, so that an owner may delete the button from its callback.
    void call (const std::function<void (int)>& callback, int id)
    {
        if (auto copy = callback)
            copy (id);
    }
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void LibBut::mouseUp (const juce::MouseEvent& e)
{
    // The click counts only if the press began here and the release lands inside, so sliding off
    // before letting go cancels it.
    const bool wasPressed = pressed;
    pressed = false;
    repaint();

    if (wasPressed && getLocalBounds().contains (e.getPosition()))
        call (onClick, id);
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
    call (onMouseEnter, id);
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
    call (onMouseExit, id);
}

void LibBut::paint (juce::Graphics& g)
{
    auto r = getLocalBounds().toFloat().reduced (0.5f);
    // A lit face ignores hover. An unlit face darkens when pressed and lightens under the mouse.
    const juce::Colour face = lit ? juce::Colour (pressed ? 0xff2c4356 : 0xff3d5a73)
                                  : juce::Colour (pressed ? 0xff16181b : (hover ? 0xff3a3e45 : 0xff2a2d32));

    g.setGradientFill (juce::ColourGradient (face.brighter (0.12f), 0.0f, r.getY(), face.darker (0.2f), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (hover ? juce::Colour (0xff8a9099) : juce::Colour (0xff50555c));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (fontHeight));
    // Pressed text drops one pixel so the button looks pushed in.
    g.drawText (text, getLocalBounds().translated (0, pressed ? 1 : 0), juce::Justification::centred, true);
}
