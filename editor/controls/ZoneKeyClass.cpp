/*
 * Two keyboard pictures that show a split point by shading keys. ZoneKeyClass is a small fixed
 * picture shaded right of the split that reports a click. ZoneKeyClassB is a larger one that sets
 * the split note from presses and drags and reports it through onSet and onPreview. Both map a
 * note to a pixel as the octave width times the octave plus a per-key offset from a table.
 */
#include "ZoneKeyClass.h"

#include "editor/EditorArt.h"

namespace
{
    constexpr int miniature[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    constexpr int split[12] = { 0, 5, 8, 12, 15, 19, 22, 29, 33, 36, 41, 43 };
    const juce::Colour shade { 0x66000000 };
}

ZoneKeyClass::ZoneKeyClass() : image (EditorArt::get (EditorArt::miniKeyboard))
{
    setSize (269, 18);
}

int ZoneKeyClass::positionOf (int note) noexcept
{
    note = juce::jmax (0, note);
    // Note 14 lands at 25 x 1 + 6 = 31; negative notes are treated as 0.
    return 25 * (note / 12) + miniature[note % 12];
}

void ZoneKeyClass::setSplitNote (int note)
{
    if (note != splitNote)
    {
        splitNote = note;
        repaint();
    }
}

void ZoneKeyClass::setScale (float s)
{
    // The rescaled picture is cached, so asking again for the same scale costs nothing.
    if (s == scale && scaled.isValid())
        return;

    scale = s;
    scaled = image.rescaled (juce::jmax (1, juce::roundToInt (269.0f * s)), juce::jmax (1, juce::roundToInt (18.0f * s)),
                             juce::Graphics::highResamplingQuality);
    repaint();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    if (! scaled.isValid())
        setScale (scale);

    g.drawImageAt (scaled, 0, 0);
    const int p = (int) ((float) positionOf (splitNote) * scale);
    g.setColour (shade);
    g.fillRect (juce::Rectangle<float> ((float) p, 0.0f, (float) getWidth() - (float) p, 18.0f * scale));
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight() && onClick)
        onClick();
}

//==============================================================================
ZoneKeyClassB::ZoneKeyClassB() : image (EditorArt::get (EditorArt::splitKeyboard))
{
    setOpaque (true);
    setSize (505, 34);
}

int ZoneKeyClassB::positionOf (int note) noexcept
{
    note = juce::jmax (0, note);
    return 49 * (note / 12) + split[note % 12];
}

int ZoneKeyClassB::noteAt (float x) noexcept
{
    // The 505 pixels are shared evenly by 127 notes: x 252.5 gives 63.5, truncated to 63.
    return (int) (x / (505.0f / 127.0f));
}

void ZoneKeyClassB::setSplitNote (int note)
{
    // Both fields are always set together, here and in follow.
    if (note == lastNote && note == splitNote)
        return;

    splitNote = lastNote = note;
    repaint();
}

void ZoneKeyClassB::follow (float x)
{
    // The keyboard is drawn at its group's scale: x goes back to its 505 unscaled pixels.
    const int note = noteAt (x * 505.0f / (float) juce::jmax (1, getWidth()));

    if (note != lastNote)
    {
        splitNote = lastNote = note;
        repaint();
    }
}

void ZoneKeyClassB::mouseDown (const juce::MouseEvent& e)
{
    follow (e.position.x);
    pressed = true;

    // A press reports its note at once; drags only preview, and the release reports the final note
    // again.
    if (onSet)
        onSet (splitNote);
}

void ZoneKeyClassB::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    follow (e.position.x);

    if (onPreview)
        onPreview (splitNote);
}

void ZoneKeyClassB::mouseUp (const juce::MouseEvent&)
{
    pressed = false;

    if (onSet)
        onSet (splitNote);
}

void ZoneKeyClassB::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImage (image, getLocalBounds().toFloat());
    g.setColour (shade);
    g.fillRect (0, 0, positionOf (splitNote), getHeight());
}
