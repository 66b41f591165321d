#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A shade laid over part of the strip (around a group in its focus view, or
    briefly over it). It fills itself with its colour while shown and
    reports a press; when hidden it is parked off screen.
*/
class GroupImg : public juce::Component,
                 private juce::Timer
{
public:
    /** Called when the shade is pressed. */
    std::function<void()> onClick;

    /** A hidden shade of the colour, parked off screen. */
    explicit GroupImg (juce::Colour fill);

    /** Shows the shade over the rectangle. */
    void showAt (juce::Rectangle<int> area);

    /** Shows it in front of its siblings; with ms > 0 it hides itself after ms milliseconds. */
    void showFor (int ms);

    /** Hides and parks the shade. */
    void hide();

    /** True while the shade is shown. */
    bool isShown() const noexcept { return shown; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    juce::Colour colour;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};
