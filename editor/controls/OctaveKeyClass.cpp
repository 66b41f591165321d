/*
 * Maps clicks and drags on a scaled miniature keyboard to the piano's start note. choose converts
 * x to an unscaled offset and whiteKeyNote turns that into a note. setStartNote snaps the note
 * down to a C, and the octave is stored in the controller before onStartNoteChosen runs.
 */
#include "OctaveKeyClass.h"
#include "ZoneKeyClass.h"
#include "device/MidiCntrState.h"
#include "editor/EditorArt.h"

OctaveKeyClass::OctaveKeyClass (MidiCntrState& c) : controller (c)
{
    setOpaque (true);
    setSize (269, 18);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void OctaveKeyClass::setStartNote (int n)
{
    // Snaps down to a C: 40 gives 36, 80 gives 72 and 5 gives 0.
    startNote = n < 12 ? 0 : juce::jmin (72, n - n % 12);
    repaint();
}

void OctaveKeyClass::setScale (float s)
{
    scale = s;
    repaint();
}

int OctaveKeyClass::whiteKeyNote (float t) noexcept
{
    // 3.573 pixels a white key; c picks the white key of the octave, k its semitone beyond c.
    const float a = t / 3.573f;
    const int o = (int) (a / 7.0f);
    const int c = (int) (a - 7.0f * (float) o);
    static constexpr int semitoneExtra[7] = { 0, 1, 2, 2, 3, 4, 5 };
    const int k = juce::isPositiveAndBelow (c, 7) ? semitoneExtra[c] : 0;
    // With t = 30, a is 8.4, so the octave is 1 and the white key is 1, which gives the note 9 + 5
    // = 14.
    return (int) (a + (float) k) + 5 * o;
}

void OctaveKeyClass::choose (float x)
{
    // Drag positions outside the strip change nothing.
    if (x < 0.0f || x > (float) getWidth())
        return;

    const float t = x / scale - 25.0f * scale;
    setStartNote (whiteKeyNote (t));
    controller.getKeyboard().octave = startNote / 12;

    if (onStartNoteChosen != nullptr)
        onStartNoteChosen (startNote);
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)  { choose (e.position.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)  { choose (e.position.x); }

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colours::black);
    EditorArt::drawFitted (g, EditorArt::miniKeyboard, { 0.0f, 0.0f, 269.0f * s, 18.0f * s });

    g.setColour (juce::Colour (0x66000000));
    // Shading covers the area right of the last note the piano reaches and the area left of its
    // start note. The right rectangle is 270 units wide from its start, so it always reaches the
    // edge.
    const int right = juce::jmax (0, (int) ((float) ZoneKeyClass::positionOf (startNote + span) * s));
    g.fillRect (right, 0, juce::roundToInt (270.0f * s), (int) (18.0f * s));
    g.fillRect (0, 0, (int) ((float) ZoneKeyClass::positionOf (startNote) * s), (int) (18.0f * s));
}
