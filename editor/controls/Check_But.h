#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A small slide switch that toggles itself on every press and reports the new
    state. It can draw its own label to its right, or leave that to its owner.
*/
class Check_But : public juce::Component
{
public:
    /** Called on every press with the new state. */
    std::function<void (bool state)> onStateChange;

    /** An unlit switch that draws its own label. */
    Check_But();

    /** Places the switch at (20, y, width, 15) and sets the label text and font height. */
    void setLabel (const juce::String& text, int y, int width, float fontHeight);

    /** Whether the switch draws its label itself. */
    void setDrawsOwnLabel (bool);

    /** Sets the state and repaints (without reporting). */
    void setState (bool);
    /** The on state. */
    bool getState() const noexcept { return state; }
    /** True between a press and its release. */
    bool isPressed() const noexcept { return pressed; }
    /** The label text. */
    const juce::String& getLabel() const noexcept { return label; }

    /** Draws the label as an owner that keeps it outside the switch does: at (x + 30, y, 300, 15). */
    void drawLabelFor (juce::Graphics&, int x, int y) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool state = false, pressed = false, drawsOwnLabel = true;
    juce::String label;
    juce::Colour labelColour { 0xffffffff };
    float fontHeight = 14.0f;
    juce::Image offImage, onImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
