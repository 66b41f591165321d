#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    The touch pad: one press plays both sliders, the height as slider 1 and the
    horizontal position as slider 2. On release each returns to 0 unless its
    latch is on.
*/
class P_Pad : public juce::Component
{
public:
    /** A pad that plays the slider parameters through onValueChange. */
    P_Pad();

    /** Draws at scale s (the owner sets the bounds). */
    void setScale (float s);

    /** Shows the model's slider 1 (vertical) and slider 2 (horizontal) values. */
    void showValues (int vertical, int horizontal);

    /** Reports a value the person played: the slider parameter's model index and value. */
    std::function<void (int index, int value)> onValueChange;
    /** Asks whether the latch of a slider parameter (its model index) holds it on release. */
    std::function<bool (int latchIndex)> isLatched;

    /** The vertical value shown (slider 1). */
    int getVertical() const noexcept { return vertical; }
    /** The horizontal value shown (slider 2). */
    int getHorizontal() const noexcept { return horizontal; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void follow (juce::Point<float>);
    void send (int index, int value);

    float scale = 1.0f;
    int vertical = 0, horizontal = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (P_Pad)
};
