#include "WheelCnt.h"
#include "editor/EditorArt.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    constexpr float framesPerValue = 0.2677165f;   // 34 frames over 127

    int frameOf (float value) { return (int) (value * framesPerValue); }
}

WheelCnt::WheelCnt (TonvexAudioProcessor& p, int v, bool s)
    : processor (p), value ((float) juce::jlimit (0, 127, v)), spring (s),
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

    repaint();
}

void WheelCnt::sendValue (int v)
{
    // The one place where a wheel's movement leaves the editor.
    // The host parameter takes the value and sends it: the host records the
    // movement and the instrument hears it on the controller's channel.
    const int hostIndex = spring ? TonvexAudioProcessor::pitchBendHostIndex
                                 : TonvexAudioProcessor::firstControllerHostIndex + 1;
    const int hostValue = spring ? (int) ((float) v * 128.0f) : v;
    const float maximum = spring ? 16383.0f : 127.0f;

    if (auto* parameter = processor.getParameters()[hostIndex])
        parameter->setValueNotifyingHost ((float) hostValue / maximum);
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
    setWheel (dragStartValue + dragStartY - e.y, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    if (spring)
        setWheel (springValue, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        setWheel ((int) value + 1, true);
    else if (wheel.deltaY < 0.0f)
        setWheel ((int) value - 1, true);
}
