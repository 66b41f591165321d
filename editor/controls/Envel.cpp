/*
 * Draws an envelope shape from four stage values and lets three handles edit them by dragging,
 * each drag measured from the values at the press. Edited stages are marked dirty. Releasing the
 * mouse starts a timer, and when it fires the values and dirty flags go to onEdit. A new press
 * before then stops the timer, so the flags add up into the next write. setStage is how the owner
 * feeds values back.
 */
#include "Envel.h"

#include "PanelDrawing.h"
#include "editor/EditorFonts.h"

namespace
{
    // Coordinates at scale 1: the shape starts at x 16, peaks at y 16 and rests on y 70, a plot 54
    // high; stage values run 0 to 127.
    constexpr float x0 = 16.0f, yTop = 16.0f, yBottom = 16.0f + 54.0f, maximum = 127.0f;
}

Envel::Envel() = default;

Envel::~Envel()
{
    // Stops a pending write so onEdit is not called for a display being destroyed.
    stopTimer();
}

void Envel::setStage (int stage, float value)
{
    // Stage numbers outside 0..3 are ignored.
    if (! juce::isPositiveAndBelow (stage, (int) numStages))
        return;

    values[(size_t) stage] = juce::jlimit (0.0f, maximum, value);

    // A value the model pushes while nothing is being dragged replaces a pending edit of it.
    if (handle < 0)
        dirty[(size_t) stage] = false;

    repaint();
}

void Envel::setScale (float s)
{
    scale = s;
    repaint();
}

//==============================================================================
juce::Path Envel::shape() const
{
    // Each stage value is a horizontal length of unit px per step, and the sustain segment is
    // always 100 units long; e.g. attack 30 puts the peak at x 16 + 11.3 = 27.3, and sustain 127
    // lifts the segment to y 70 - 48.0 = 22.0.
    const float xA = x0 + unit * values[attack];
    const float xD = xA + unit * values[decay];
    const float xS = xD + unit * 100.0f;
    const float xR = xS + unit * values[release];
    const float yS = yBottom - unit * values[sustain];

    juce::Path p;
    p.startNewSubPath (x0, yBottom);
    p.lineTo (xA, yTop);
    p.lineTo (xD, yS);
    p.lineTo (xS, yS);
    p.lineTo (xR, yBottom);
    p.closeSubPath();
    // The shape is built at scale 1 and scaled once at the end.
    p.applyTransform (juce::AffineTransform::scale (scale));
    return p;
}

juce::Point<float> Envel::handlePosition (int h) const
{
    const float xA = x0 + unit * values[attack];
    const float xD = xA + unit * values[decay];
    const float xS = xD + unit * 100.0f;
    const float xR = xS + unit * values[release];
    const float yS = yBottom - unit * values[sustain];

    switch (h)
    {
        case 0:  return juce::Point<float> (xA, yTop) * scale;
        case 1:  return juce::Point<float> ((xD + xS) * 0.5f, yS) * scale;
        case 2:  return juce::Point<float> (xR, yBottom) * scale;
        default: return {};
    }
}

int Envel::handleAt (juce::Point<float> p) const
{
    const float reach = 7.0f * scale;

    // Attack is tested first and release second, so where handles overlap the earlier one wins,
    // and both win over the sustain segment.
    if (p.getDistanceFrom (handlePosition (0)) <= reach)
        return 0;

    if (p.getDistanceFrom (handlePosition (2)) <= reach)
        return 2;

    // The sustain handle is the whole flat segment.
    const float xA = x0 + unit * values[attack];
    const float xD = (xA + unit * values[decay]) * scale;
    const float xS = xD + unit * 100.0f * scale;
    const float yS = handlePosition (1).y;

    // The segment counts with a margin of reach at both ends and above and below.
    if (p.x >= xD - reach && p.x <= xS + reach && std::abs (p.y - yS) <= reach)
        return 1;

    return -1;
}

//==============================================================================
void Envel::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto all = getLocalBounds().toFloat();

    g.setColour (juce::Colour (0xff232323));
    g.fillRoundedRectangle (all, 4.0f * s);

    // Grid of the plot area.
    const juce::Rectangle<float> plot (x0 * s, yTop * s, 200.0f * s, 54.0f * s);
    g.setColour (juce::Colour (0xff2e3338));
    // Ten columns across the 200 px plot and four bands over its 54 px height.
    for (int i = 0; i <= 10; ++i)
        g.drawLine (plot.getX() + plot.getWidth() * (float) i / 10.0f, 6.0f * s, plot.getX() + plot.getWidth() * (float) i / 10.0f, plot.getBottom(), 1.0f);
    for (int i = 0; i <= 4; ++i)
        g.drawLine (6.0f * s, plot.getY() + plot.getHeight() * (float) i / 4.0f, all.getRight() - 6.0f * s, plot.getY() + plot.getHeight() * (float) i / 4.0f, 1.0f);

    const auto path = shape();
    g.setColour (juce::Colour (0x66cdcdcd));
    g.fillPath (path);
    g.setColour (juce::Colour (0xffcccccc));
    g.strokePath (path, juce::PathStrokeType (1.1f * s, juce::PathStrokeType::mitered));

    for (int h = 0; h < 3; ++h)
    {
        const auto c = handlePosition (h);
        // The handle being dragged is drawn larger and in amber.
        const float r = (h == handle ? 4.0f : 3.0f) * s;
        g.setColour (h == handle ? PanelDrawing::amber : juce::Colour (0xffe8e8e8));
        g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    }

    g.setColour (juce::Colour (0xff3a3f46));
    g.drawRoundedRectangle (all.reduced (0.5f), 4.0f * s, 1.0f);

    if (dragText.isNotEmpty())
    {
        g.setColour (PanelDrawing::amber);
        g.setFont (EditorFonts::arial (11.0f * s));
        g.drawText (dragText, all.reduced (6.0f * s, 2.0f * s).withHeight (14.0f * s).toNearestInt(), juce::Justification::topRight);
    }
}

//==============================================================================
void Envel::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // A press before the write fires cancels it; the dirty flags stay set and go out with the next
    // write.
    stopTimer();
    // A press away from every handle leaves handle at -1, so the drag does nothing.
    handle = handleAt (e.position);
    press = e.position;
    // Drags are measured from these values rather than added up step by step, so rounding does not
    // drift.
    startValues = values;
    repaint();
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (handle < 0 || ! e.mods.isLeftButtonDown())
        return;

    // 1.5 px of movement makes one step, with right and up raising the value: 15 px right adds 10
    // to the stage.
    const float dx = (e.position.x - press.x) / 1.5f, dy = (press.y - e.position.y) / 1.5f;
    auto change = [this] (int stage, float v)
    {
        v = juce::jlimit (0.0f, maximum, (float) juce::roundToInt (v));
        values[(size_t) stage] = v;
        // A flag once set stays set until the write, even if the value is dragged back.
        dirty[(size_t) stage] = dirty[(size_t) stage] || v != startValues[(size_t) stage];
    };

    switch (handle)
    {
        case 0:
            change (attack, startValues[attack] + dx);
            dragText = juce::String ((int) values[attack]);
            break;
        case 1:
            change (decay, startValues[decay] + dx);
            change (sustain, startValues[sustain] + dy);
            dragText = juce::String ((int) values[decay]) + " , " + juce::String ((int) values[sustain]);
            break;
        case 2:
            change (release, startValues[release] + dx);
            dragText = juce::String ((int) values[release]);
            break;
        default:
            break;
    }

    repaint();
}

void Envel::mouseUp (const juce::MouseEvent& e)
{
    // A release while the right button is held is ignored.
    if (e.mods.isRightButtonDown())
        return;

    handle = -1;
    dragText.clear();
    repaint();
    // Any other release starts the write delay, even one that grabbed no handle; that write then
    // reports only flags still pending.
    startTimer (writeDelayMs);
}

void Envel::timerCallback()
{
    stopTimer();
    std::array<int, numStages> ints {};
    for (size_t i = 0; i < numStages; ++i)
        ints[i] = (int) values[i];

    // The flags are taken and cleared before onEdit, so the next drag starts with none, whatever
    // onEdit does.
    const auto changed = dirty;
    dirty = {};

    if (onEdit)
        onEdit (ints, changed);
}
