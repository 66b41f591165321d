/*
 * Draws a small framed screen that shows a sketch of a wave for a shape and an amount. The path
 * comes from PanelDrawing::waveSketch and is rebuilt only when the shape, amount or scale is set,
 * so paint only strokes the stored path. The component lets mouse clicks through to whatever lies
 * beneath it.
 */
#include "ShapeClass.h"

#include "PanelDrawing.h"

ShapeClass::ShapeClass()
{
    setInterceptsMouseClicks (false, false);
    updateSketch();
}

void ShapeClass::setWaveType (int type)
{
    // An equal value skips the rebuild and the repaint; setScale always rebuilds.
    if (type != waveType)
    {
        waveType = type;
        updateSketch();
    }
}

void ShapeClass::setAmount (int a)
{
    if (a != amount)
    {
        amount = a;
        updateSketch();
    }
}

void ShapeClass::setScale (float s)
{
    scale = s;
    updateSketch();
}

juce::Rectangle<float> ShapeClass::screenArea() const noexcept
{
    // A 32x17 screen inset 2 units inside the 36x21 frame that paint draws, with every number
    // multiplied by scale.
    return { 2.0f * scale, 2.0f * scale, 32.0f * scale, 17.0f * scale };
}

void ShapeClass::updateSketch()
{
    // The wave is fitted 2 units in from the screen's sides and 1 unit in from its top and bottom,
    // so at scale 1 it spans x 4..32 and y 3..18.
    sketch = PanelDrawing::waveSketch (waveType, amount, screenArea().reduced (2.0f * scale, 1.0f * scale));
    repaint();
}

void ShapeClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto frame = juce::Rectangle<float> (0.0f, 0.0f, 36.0f * s, 21.0f * s);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff50555c), 0.0f, 0.0f, juce::Colour (0xff24262a), 0.0f, frame.getBottom(), false));
    g.fillRoundedRectangle (frame, 2.5f * s);

    const auto screen = screenArea();
    g.setColour (juce::Colours::black);
    g.fillRect (screen);

    g.saveState();
    // Clipping to the screen keeps the stroke, which is at least 1 pixel wide, off the frame;
    // restoreState removes the clip again.
    g.reduceClipRegion (screen.toNearestInt());
    g.setColour (juce::Colour (0xffe1e1e1));
    g.strokePath (sketch, juce::PathStrokeType (juce::jmax (1.0f, 1.1f * s), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.restoreState();
}
