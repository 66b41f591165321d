#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    A performance wheel: the pitch wheel (springs back to the middle on
    release) or the modulation wheel. A movement is reported as the value of
    the host's pitch-bend or controller-1 parameter (onValueChange), which the
    owner hands to the edit entry; incoming values are only shown.
*/
class WheelCnt : public juce::Component
{
public:
    /** Where the pitch wheel rests: pitch bend 64 x 128 = 8192, the centre (E0 00 40). */
    static constexpr int springValue = 64;

    /** A wheel with a starting value; spring makes it the pitch wheel. */
    WheelCnt (int value, bool spring);

    /** A movement: the host index of the wheel's parameter and its value (pitch bend 0..16383,
        modulation 0..127). */
    std::function<void (int hostIndex, int hostValue)> onValueChange;

    /** Places it at (x, 45, 31, 112) times the scale. */
    void placeWheel (int x);

    /** Rescales and places again at the last x. */
    void setScale (float s);

    /** Shows v (clamped to 0..127); with send, a change is also sent to the instrument. */
    void setWheel (int v, bool send);

    /** The value, 0..127. */
    int getValue() const noexcept { return (int) value; }
    /** The frame of the strip drawn (0..34). */
    int getFrame() const noexcept { return frame; }
    /** True for the pitch wheel. */
    bool isSpring() const noexcept { return spring; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void sendValue (int v);

    float value = 0.0f;
    int frame = 0;
    bool spring;
    int dragStartY = 0, dragStartValue = 0, placedX = 0;
    float scale = 1.0f;
    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
