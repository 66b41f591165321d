/*
 * A square touch pad that turns a press into two 0..127 values: height becomes slider 1 and
 * horizontal position becomes slider 2. It draws a grid with a crosshair at the values it holds.
 * Presses and drags go through follow, which stores each changed value and reports it through
 * onValueChange. On release, each value whose latch callback does not hold it is sent as 0.
 * showValues stores model values without reporting them.
 */
#include "P_Pad.h"

#include "model/ParameterTable.h"

namespace
{
    // Pad units per unscaled pixel, so 88 pixels of travel span the range: 44 pixels give 64.
    constexpr float padUnit = 1.4545455f;
}

P_Pad::P_Pad()
{
}

void P_Pad::setScale (float s)
{
    scale = s;
    repaint();
}

void P_Pad::showValues (int v, int h)
{
    // Repaints only on a change, so repeated model updates with the same values cost nothing.
    if (v != vertical || h != horizontal)
    {
        vertical = v;
        horizontal = h;
        repaint();
    }
}

void P_Pad::send (int index, int value)
{
    if (onValueChange != nullptr)
        onValueChange (index, value);
}

//==============================================================================
void P_Pad::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto all = getLocalBounds().toFloat();
    g.fillAll (juce::Colours::black);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff22252a), 0.0f, 0.0f, juce::Colour (0xff101113), 0.0f, all.getBottom(), false));
    g.fillRoundedRectangle (all, 5.0f * s);

    g.setColour (juce::Colour (0xff2c3036));
    for (int i = 1; i < 6; ++i)
    {
        const float p = 90.0f * s * (float) i / 6.0f;
        g.drawLine (p, 3.0f * s, p, 87.0f * s, 1.0f);
        g.drawLine (3.0f * s, p, 87.0f * s, p, 1.0f);
    }

    g.setColour (juce::Colour (0xff4a4e55));
    g.drawRoundedRectangle (all.reduced (0.75f), 5.0f * s, 1.5f);

    g.setColour (juce::Colour (0xffc8c8c8));
    if (vertical > 0)
    {
        // This is the inverse of follow's mapping, kept inside the frame. At scale 1 a value of 64
        // gives 88 − 44 + 1 = 45.
        const float y = juce::jmax (1.0f, 88.0f - (float) vertical * 0.6875f + 1.0f) * s;
        g.drawLine (2.0f * s, y, 88.0f * s, y, 1.5f * s);
    }

    if (horizontal >= 1)
    {
        const float x = juce::jmin (88.0f, (float) horizontal * 0.6875f + 1.0f) * s;
        g.drawLine (x, 2.0f * s, x, 88.0f * s, 1.5f * s);
    }
}

void P_Pad::follow (juce::Point<float> p)
{
    // Positions are divided by scale so the mapping works in unscaled pixels, and y is flipped so
    // the top gives the highest value. For example, y 22 at scale 1 gives (88 − 22) × 1.4545455 =
    // 96.
    const int v = juce::jlimit (0, 127, (int) ((88.0f - p.y / scale) * padUnit));
    const int h = juce::jlimit (0, 127, (int) (p.x / scale * padUnit));

    // Only changed values go out, and the field is assigned inside the argument, before the
    // callback runs.
    if (v != vertical)
        send (ParameterTable::slider1Index, vertical = v);

    if (h != horizontal)
        send (ParameterTable::slider2Index, horizontal = h);

    repaint();
}

void P_Pad::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        follow (e.position);
}

void P_Pad::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        follow (e.position);
}

void P_Pad::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Without an isLatched callback nothing counts as latched, so both values fall back to 0.
    const auto latched = [this] (int latchIndex) { return isLatched != nullptr && isLatched (latchIndex); };

    if (! latched (ParameterTable::sliderLatch1Index) && vertical != 0)
        send (ParameterTable::slider1Index, vertical = 0);

    if (! latched (ParameterTable::sliderLatch2Index) && horizontal != 0)
        send (ParameterTable::slider2Index, horizontal = 0);

    repaint();
}
