#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** An LED switch with a label: a click on the LED column toggles it and reports the new state. */
class SwitchLED : public juce::Component
{
public:
    /** Called on every toggle with the new state. */
    std::function<void (bool state)> onStateChange;

    /** An unlit switch with its label, at (54, 21, 100, 15). */
    SwitchLED (const juce::String& label, float fontHeight);

    /** Sets the state and repaints (without reporting). */
    void setState (bool);
    /** The on state. */
    bool getState() const noexcept { return state; }
    /** The label text. */
    const juce::String& getLabel() const noexcept { return label; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    bool state = false;
    juce::String label;
    float fontHeight;
    juce::Image led;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
