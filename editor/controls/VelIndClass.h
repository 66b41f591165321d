#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

//==============================================================================
/**
    The velocity indicator of the keyboard panel: a bar and a number showing the
    velocity of mouse-played notes, set by dragging on the bar. The value lives
    in the controller's keyboard state; 0..5 lets the piano take the velocity
    from where a key is hit.
*/
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& controller);

    /** Sets the velocity (limited to 0..127) here and in the controller. */
    void setVelocity (int v);

    /** The value shown, -1 before the first set. */
    int getValue() const noexcept { return value; }

    /** Scales the indicator and places it at its base bounds (35, 38, 74, 121) times s. */
    void setScale (float s);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    MidiCntrState& controller;
    float scale = 1.0f;
    int value = -1;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
