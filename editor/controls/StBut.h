#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The library window's button. It reports the press and a release inside
    the button (a click), and lights up while the mouse is over it.

    Look 0 is a dark key, look 1 the painted key of StsBut, look 2 an accented key.
*/
class StBut : public juce::Component
{
public:
    /** Called when the button is pressed, with its id. */
    std::function<void (int id)> onPress;
    /** Called when a press is released inside the button, with its id. */
    std::function<void (int id)> onClick;

    /** A button with its text, id, look (0, 1 or 2) and font height. */
    StBut (const juce::String& text, int id, int look, float fontHeight);

    /** Changes the text and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }
    /** The id given at construction. */
    int getId() const noexcept { return id; }
    /** The look (0, 1 or 2). */
    int getLook() const noexcept { return look; }
    /** True while the mouse is over the button. */
    bool isHovered() const noexcept { return hover; }
    /** True between a press and its release. */
    bool isPressed() const noexcept { return pressed; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void paintPaintedLook (juce::Graphics&);
    void paintKeyLook (juce::Graphics&, juce::Colour face, juce::Colour edge);

    juce::String text;
    int id, look;
    float fontHeight;
    bool hover = false, pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StBut)
};
