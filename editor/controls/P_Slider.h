#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    One of the instrument's two touch sliders, played with the mouse: the height
    of the press is the position, a drag out to the right the pressure. Both go
    out through onValueChange as the slider parameters; on release they return
    to 0 unless the slider's latch is on. The two columns of dots show the
    controller's slider state (position right, pressure left).
*/
class P_Slider : public juce::Component
{
public:
    /** Slider 1 or 2. */
    explicit P_Slider (int sliderNumber);

    /** Draws at scale s (the owner sets the bounds). */
    void setScale (float s);

    /** Shows the model's position and pressure (the sliders event). */
    void showValues (int position, int pressure);

    /** Reports a value the person played: the slider parameter's model index and value. */
    std::function<void (int index, int value)> onValueChange;
    /** Asks whether the latch of a slider parameter (its model index) holds it on release. */
    std::function<bool (int latchIndex)> isLatched;

    /** The position shown. */
    int getPosition() const noexcept { return position; }
    /** The pressure shown. */
    int getPressure() const noexcept { return pressure; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void send (int index, int value);
    int positionIndex() const noexcept;

    const int mode;
    float scale = 1.0f;
    int position = 0, pressure = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (P_Slider)
};
