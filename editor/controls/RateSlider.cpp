/*
 * A 200x18 slider for milliseconds, drawn from two images: the bar art, and an overlay whose end
 * pieces light the arrows while they are held. A press on an end arrow starts a 100 ms timer that
 * steps the value until the mouse is released. A press between the arrows starts a drag that sets
 * the value from the pointer. Every change goes through setValue, which clamps the value, repaints
 * and may report it.
 */
#include "RateSlider.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

RateSlider::RateSlider (int max, float ppu)
    : maximum (juce::jmax (0, max)), pixelsPerUnit (ppu),
      bar (EditorArt::get (EditorArt::rateBar)), overlay (EditorArt::get (EditorArt::rateArrows))
{
    // The arrow zones in mouseDown and the track from x 18 to 182 in paint rely on this 200x18
    // size.
    setSize (200, 18);
}

void RateSlider::setValue (int v, bool notify)
{
    value = juce::jlimit (0, maximum, v);
    repaint();

    if (notify && onValueChange != nullptr)
        onValueChange (value);
}

void RateSlider::timerCallback()
{
    // The first step comes one timer period after the press, not at the press itself. At either
    // end the clamped value stays where it is, but each tick still reports it.
    setValue (value + step);
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    // Pixels 0..17 are the left arrow and 183 and up the right arrow. A press between them changes
    // nothing until the mouse moves.
    if (e.x <= 17)
    {
        leftLit = true;
        step = -1;
        startTimer (repeatMs);
    }
    else if (e.x >= 183)
    {
        rightLit = true;
        step = 1;
        startTimer (repeatMs);
    }
    else
    {
        dragging = true;
    }

    repaint();
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    // The exact mouse position counts: between two pixels lie several values.
    if (dragging && pixelsPerUnit > 0.0f)
        setValue ((int) ((e.position.x - 18.0f) / pixelsPerUnit));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    leftLit = rightLit = dragging = false;
    step = 0;
    stopTimer();
    repaint();
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (bar, 0, 0, 200, 18, 0, 0, 200, 18);

    if (leftLit)
        g.drawImage (overlay, 0, 0, 18, 18, 0, 0, 18, 18);

    if (rightLit)
        g.drawImage (overlay, 182, 0, 18, 18, 182, 0, 18, 18);

    // The black rectangle covers the track from 18 + a to 182, so only the part to its left shows
    // the bar art. At value 0 the whole track is black; with pixelsPerUnit 0.5 and value 100, a is
    // 50 and black starts at x 68.
    const int a = (int) (pixelsPerUnit * (float) value);
    g.setColour (juce::Colours::black);
    g.fillRect (18 + a, 1, 164 - a, 16);

    g.setColour (juce::Colour (0xfffff2ff));
    g.setFont (EditorFonts::arial (13.0f));
    g.drawText (juce::String (value) + " ms", 0, 0, 200, 18, juce::Justification::centred, false);
}
