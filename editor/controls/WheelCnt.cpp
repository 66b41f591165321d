/*
 * A wheel strip driven by mouse drags and the scroll wheel. Every change goes through setWheel,
 * which clamps to 0..127, picks a strip frame and, when asked, reports the value through sendValue
 * as a pitch-bend or modulation host value. The spring wheel returns to springValue on release.
 */
#include "WheelCnt.h"
#include "editor/EditorArt.h"
#include "device/midi/MidiProtocol.h"

namespace
{
    constexpr float framesPerValue = 0.2677165f;   // 34 frames over 127

    // 127 gives frame 34 and 64 gives frame 17.
    int frameOf (float value) { return (int) (value * framesPerValue); }
}

WheelCnt::WheelCnt (int v, bool s)
    : value ((float) juce::jlimit (0, 127, v)), spring (s),
      strip (EditorArt::get (EditorArt::wheelStrip))
{
    frame = frameOf (value);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WheelCnt::placeWheel (int x)
{
    placedX = x;
    setBounds ((int) ((float) x * scale), (int) (45.0f * scale), (int) (31.0f * scale), (int) (112.0f * scale));
}

void WheelCnt::setScale (float s)
{
    scale = s;
    placeWheel (placedX);
}

void WheelCnt::setWheel (int v, bool send)
{
    v = juce::jlimit (0, 127, v);

    if ((float) v != value)
    {
        value = (float) v;
        frame = frameOf (value);

        if (send)
            sendValue (v);
    }

    // The repaint also runs for an unchanged value.
    repaint();
}

void WheelCnt::sendValue (int v)
{
    // The one place where a wheel's movement leaves the editor.
    const int hostIndex = spring ? MidiProtocol::HostIndex::pitchBend
                                 : MidiProtocol::HostIndex::firstController + MidiProtocol::modWheel;
    // Pitch bend is scaled by 128, so the resting 64 becomes 8192.
    const int hostValue = spring ? v * 128 : v;

    if (onValueChange != nullptr)
        onValueChange (hostIndex, hostValue);
}

void WheelCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImage (strip, 0, 0, (int) (31.0f * scale), (int) (112.0f * scale),
                 EditorArt::wheelFrameStep * frame, 0, 55, 200);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    dragStartY = e.y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // Each pixel moved up raises the value by one: starting at 64 and dragging from y 100 to y 80
    // gives 84.
    setWheel (dragStartValue + dragStartY - e.y, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    if (spring)
        setWheel (springValue, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each scroll event moves the wheel one step, however large deltaY is.
    if (wheel.deltaY > 0.0f)
        setWheel ((int) value + 1, true);
    else if (wheel.deltaY < 0.0f)
        setWheel ((int) value - 1, true);
}
