/*
 * Shows and edits a note velocity for the keyboard panel. Dragging sets a value 0..127 that is
 * stored both here and in the controller's keyboard state, and paint draws it as a bar and a
 * number, all sized by the scale.
 */
#include "VelIndClass.h"
#include "device/MidiCntrState.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

namespace
{
    // Tall enough for the whole bar (16 + 103 pixels): a bar cut off at the bottom looks broken.
    const juce::Rectangle<int> baseBounds (35, 38, 74, 121);
}

VelIndClass::VelIndClass (MidiCntrState& c) : controller (c)
{
    setScale (1.0f);
}

void VelIndClass::setScale (float s)
{
    scale = s;
    // Each base coordinate is multiplied by the scale and truncated, so at scale 1.5 the indicator
    // sits at (52, 57) and is 111 by 181.
    setBounds ((int) ((float) baseBounds.getX() * s), (int) ((float) baseBounds.getY() * s),
               (int) ((float) baseBounds.getWidth() * s), (int) ((float) baseBounds.getHeight() * s));
}

void VelIndClass::setVelocity (int v)
{
    v = juce::jlimit (0, 127, v);

    if (v == value)
        return;

    value = v;
    controller.getKeyboard().velocity = v;
    repaint (0, (int) (16.0f * scale), (int) (60.0f * scale), (int) (102.0f * scale));
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Only a press left of 40 scaled pixels arms dragging; a press further right leaves active
    // false, so the drags that follow do nothing.
    active = (float) e.x < 40.0f * scale;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    if (active)
        setVelocity (127 - e.y);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    EditorArt::drawFitted (g, EditorArt::velocityFrame, { 26.0f * s, 16.0f * s, 27.0f * s, 13.0f * s });

    const juce::Rectangle<float> bar (0.0f, 16.0f * s, 15.0f * s, 103.0f * s);
    g.setColour (juce::Colour (0x66374c53));
    g.fillRoundedRectangle (bar, 3.0f * s);
    g.setColour (juce::Colour (0xff101010));
    // The dark cover grows from the top of the bar down, leaving the lit part below it: value 127
    // leaves no cover, while value 0 or the unset -1 covers all 103 pixels.
    g.fillRoundedRectangle (bar.withHeight ((float) (127 - juce::jmax (0, value)) * 103.0f * s / 127.0f), 3.0f * s);
    g.setColour (juce::Colour (0xff4d5051));
    g.drawRoundedRectangle (bar, 3.0f * s, 1.6f * s);

    g.setColour (juce::Colour (0xff76bdd2));
    g.setFont (EditorFonts::arial (11.0f * s));
    g.drawText (value < 0 ? juce::String ("KBD") : juce::String (value), juce::Rectangle<float> (26.0f * s, 16.0f * s, 25.0f * s, 13.0f * s),
                juce::Justification::centred, false);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (10.0f * s));
    g.drawText ("Note Velocity", juce::Rectangle<float> (0.0f, 0.0f, 80.0f * s, 13.0f * s), juce::Justification::centredLeft, false);
}
