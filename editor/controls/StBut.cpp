/*
 * A button that paints itself in one of three looks and tracks hover and press through its own
 * mouse handlers. A press calls onPress at once. The matching release calls onClick only when it
 * lands inside the bounds. Both callbacks receive the id given at construction.
 */
#include "StBut.h"
#include "editor/EditorFonts.h"

StBut::StBut (const juce::String& t, int i, int l, float height)
    : text (t), id (i), look (l), fontHeight (height)
{
}

void StBut::setText (const juce::String& t)
{
    text = t;
    repaint();
}

//==============================================================================
void StBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();

    if (onPress != nullptr)
        onPress (id);
}

void StBut::mouseUp (const juce::MouseEvent& e)
{
    // A release with no press recorded reports nothing.
    if (! pressed)
        return;

    pressed = false;
    repaint();

    // A release outside the bounds still clears the pressed look, but it reports no click.
    if (getLocalBounds().contains (e.getPosition()) && onClick != nullptr)
        onClick (id);
}

void StBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void StBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

//==============================================================================
void StBut::paint (juce::Graphics& g)
{
    // Any look other than 1 or 2 falls back to the dark key.
    switch (look)
    {
        case 1:  paintPaintedLook (g); break;
        case 2:  paintKeyLook (g, juce::Colour (0xff1d4b55), juce::Colour (0xff38c6d9)); break;
        default: paintKeyLook (g, juce::Colour (0xff2a2d32), juce::Colour (0xff4a4e55)); break;
    }
}

void StBut::paintPaintedLook (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setFont (EditorFonts::arial (fontHeight));

    // Pressed, the button gets a darker rounded fill of full size and text shifted one pixel down
    // and right. Hover does not change the pressed look.
    if (pressed)
    {
        g.setColour (juce::Colour (0xff040405));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
        g.setColour (juce::Colours::white);
        g.drawText (text, 1, 1, w, h, juce::Justification::centred, true);
        return;
    }

    g.setColour (hover ? juce::Colour (0xff2c3d42) : juce::Colour (0xff202d31));
    // Unpressed, the fill is inset by one pixel and is lighter under the mouse, inside a black
    // one-pixel border.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (getLocalBounds(), 1);
}

void StBut::paintKeyLook (juce::Graphics& g, juce::Colour face, juce::Colour edge)
{
    auto r = getLocalBounds().toFloat().reduced (0.5f);
    // Pressed darkens the face and hover brightens it; pressed wins when both hold. The gradient
    // then runs from a little brighter at the top to darker at the bottom.
    auto base = pressed ? face.darker (0.3f) : (hover ? face.brighter (0.25f) : face);

    g.setGradientFill (juce::ColourGradient (base.brighter (0.15f), 0.0f, r.getY(), base.darker (0.2f), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (hover ? edge.brighter (0.4f) : edge);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.8f : 1.0f));
    g.setFont (EditorFonts::arial (fontHeight));
    // The text drops one pixel while pressed and is drawn at 80% opacity.
    g.drawText (text, getLocalBounds().translated (0, pressed ? 1 : 0), juce::Justification::centred, true);
}
