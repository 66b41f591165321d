#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The vector drawings of the parameter controls: knob caps, knob scales, LEDs,
    selector bars and the wave sketches.

    The controls draw them at their current scale, so they stay sharp at every
    zoom; the artwork generator draws the committed knob strip and scale rings
    with the same functions at scale 1.
*/
namespace PanelDrawing
{
    /** The lit colour of knob arcs and selector values. */
    const juce::Colour amber { 0xffffb347 };

    /** A knob cap of radius 15 x scale centred at c, its pointer and arc at value 0..1. */
    void drawKnob (juce::Graphics&, juce::Point<float> c, float scale, float value);

    /** The parts of a knob that do not move: the cap and its track. */
    void drawKnobBody (juce::Graphics&, juce::Point<float> c, float scale);

    /** The parts of a knob that follow the value: the lit arc and the pointer. */
    void drawKnobPointer (juce::Graphics&, juce::Point<float> c, float scale, float value);

    /** The scale marks of a style (3: none), the shadow and the body, from images rendered once
        per style and scale at the size they are shown at. Message thread only. */
    void drawKnobBack (juce::Graphics&, juce::Point<float> c, float scale, int style);

    /** The scale marks around a knob centred at c: style 0 plain, 1 centre-marked, 2 fine. */
    void drawKnobRing (juce::Graphics&, juce::Point<float> c, float scale, int style);

    /** A square LED in r, lit or dark. */
    void drawLed (juce::Graphics&, juce::Rectangle<float> r, bool on);

    /** The recessed bar a selector shows its value in, with its menu arrow at the right. */
    void drawSelectorBar (juce::Graphics&, juce::Rectangle<float> r, float scale);

    /** One period (or the noise) of oscillator shape 0..19 with shape amount 0..127, inside r. */
    juce::Path waveSketch (int waveType, int amount, juce::Rectangle<float> r);
}
