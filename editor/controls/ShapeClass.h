#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The small sketch of an oscillator's wave beside its shape selector: one
    drawing per shape, whose variable part follows the shape amount.
*/
class ShapeClass : public juce::Component
{
public:
    /** A sketch of shape 0 (off). */
    ShapeClass();

    /** Shows shape 0..19 (0 = off, a flat line). */
    void setWaveType (int type);
    /** Shows shape amount 0..127. */
    void setAmount (int amount);
    /** Draws at scale s (the owner sets the bounds). */
    void setScale (float s);

    /** The shape shown. */
    int getWaveType() const noexcept { return waveType; }
    /** The shape amount shown. */
    int getAmount() const noexcept { return amount; }

    void paint (juce::Graphics&) override;

private:
    juce::Rectangle<float> screenArea() const noexcept;
    void updateSketch();

    int waveType = 0, amount = 0;
    float scale = 1.0f;
    juce::Path sketch;   // the wave drawn on the screen, made when what it shows changes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeClass)
};
