#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A millisecond slider: a bar that fills with the value, with step arrows at
    both ends that repeat every 100 ms while held. Every set reports the value.
*/
class RateSlider : public juce::Component,
                   public juce::Timer
{
public:
    static constexpr int repeatMs = 100;

    /** Called with the value after every set that reports. */
    std::function<void (int value)> onValueChange;

    /** A slider over 0..maximum, drawn with pixelsPerUnit pixels of bar per unit. */
    RateSlider (int maximum, float pixelsPerUnit);

    /** Sets the value (clamped to 0..maximum) and repaints; with notify, reports it. */
    void setValue (int v, bool notify = true);

    /** The value. */
    int getValue() const noexcept { return value; }
    /** The largest value. */
    int getMaximum() const noexcept { return maximum; }
    /** The step of the arrow held down (-1, 0 or 1). */
    int getStep() const noexcept { return step; }
    /** True while the left arrow is held. */
    bool isLeftLit() const noexcept { return leftLit; }
    /** True while the right arrow is held. */
    bool isRightLit() const noexcept { return rightLit; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    int value = 0, maximum;
    float pixelsPerUnit;
    int step = 0;
    bool leftLit = false, rightLit = false, dragging = false;
    juce::Image bar, overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};
