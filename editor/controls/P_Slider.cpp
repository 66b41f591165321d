/*
 * A touch slider column that turns a mouse press into a position from its height and a pressure
 * from how far right it is dragged, both 0..127. Drags report each changed value through
 * onValueChange: the position under slider 1's or slider 2's model index, and the pressure under
 * the shared pressure index. Release resets both to 0 unless the slider's latch callback holds it.
 * showValues only stores and draws model values, lighting each dot whose threshold the value
 * exceeds.
 */
#include "P_Slider.h"

#include "model/ParameterTable.h"

namespace
{
    // Top edges of the nine dots, bottom first; dot i lights when its value is above
    // thresholds[i].
    constexpr float dotY[] = { 113.0f, 100.0f, 87.0f, 74.0f, 61.0f, 48.0f, 35.0f, 22.0f, 9.0f };
    constexpr int thresholds[] = { 0, 12, 24, 33, 50, 63, 88, 100, 113 };
}

// Any number other than 2 gives slider 1.
P_Slider::P_Slider (int sliderNumber)
    : mode (sliderNumber == 2 ? 2 : 1)
{
}

int P_Slider::positionIndex() const noexcept
{
    return mode == 1 ? ParameterTable::slider1Index : ParameterTable::slider2Index;
}

void P_Slider::setScale (float s)
{
    scale = s;
    repaint();
}

void P_Slider::showValues (int newPosition, int newPressure)
{
    if (newPosition != position || newPressure != pressure)
    {
        position = newPosition;
        pressure = newPressure;
        repaint();
    }
}

void P_Slider::send (int index, int value)
{
    if (onValueChange != nullptr)
        onValueChange (index, value);
}

//==============================================================================
void P_Slider::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto all = getLocalBounds().toFloat();
    g.fillAll (juce::Colours::black);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d1f22), 0.0f, 0.0f, juce::Colour (0xff0d0e10), 0.0f, all.getBottom(), false));
    g.fillRoundedRectangle (all, 4.0f * s);
    g.setColour (juce::Colour (0xff3a3d43));
    g.drawRoundedRectangle (all.reduced (0.5f), 4.0f * s, 1.0f);

    for (int i = 0; i < 9; ++i)
    {
        const float y = dotY[i] * s;
        // The comparison is strict, so a value of 0 leaves every dot dark and 127 lights all nine.
        const bool positionLit = position > thresholds[i];
        const bool pressureLit = pressure > thresholds[i];

        g.setColour (positionLit ? juce::Colour (0xffd02a1a) : juce::Colour (0xff2a0c08));
        g.fillEllipse (21.0f * s, y, 8.0f * s, 8.0f * s);
        g.setColour (pressureLit ? juce::Colour (0xffa3a3a3) : juce::Colour (0xff1e1f22));
        g.fillEllipse (6.0f * s, y, 8.0f * s, 8.0f * s);
    }
}

void P_Slider::mouseDown (const juce::MouseEvent& e)
{
    // A press is handled as the first drag point, so a click alone sets both values.
    mouseDrag (e);
}

void P_Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Position is flipped so the top gives 127: at scale 1, y 27 gives 127 − 27 = 100. Pressure
    // starts 36 unscaled pixels in, so x 50 gives 14.
    const int newPosition = 127 - juce::jlimit (0, 127, (int) ((float) e.y / scale));
    const int newPressure = juce::jlimit (0, 127, (int) ((float) e.x / scale - 36.0f));

    if (newPosition != position)
    {
        position = newPosition;
        send (positionIndex(), position);
    }

    if (newPressure != pressure)
    {
        pressure = newPressure;
        send (ParameterTable::sliderPressureIndex, pressure);
    }

    repaint();
}

void P_Slider::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A latched slider keeps both position and pressure after release; without the callback it
    // never latches.
    if (isLatched != nullptr && isLatched (mode == 1 ? ParameterTable::sliderLatch1Index : ParameterTable::sliderLatch2Index))
        return;

    // The field becomes 0 inside the argument, before the callback sees it.
    if (position != 0)
        send (positionIndex(), position = 0);

    if (pressure != 0)
        send (ParameterTable::sliderPressureIndex, pressure = 0);

    repaint();
}
