#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The library window's text button: an id, a help text the owner shows while
    the mouse is over it, and callbacks for clicks, entering and leaving.
*/
class LibBut : public juce::Component
{
public:
    /** Called on a press released inside the button, with its id. */
    std::function<void (int id)> onClick;
    /** Called when the mouse enters the button (its help text may be shown), with its id. */
    std::function<void (int id)> onMouseEnter;
    /** Called when the mouse leaves the button, with its id. */
    std::function<void (int id)> onMouseExit;

    /** A button with its text, id and font height. */
    LibBut (const juce::String& text, int id, float fontHeight = 12.0f);

    /** Changes the text and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }
    /** Sets the help text the owner shows while the mouse is over the button. */
    void setHelpText (const juce::String& t) { helpText = t; }
    /** The help text. */
    const juce::String& getHelpText() const noexcept { return helpText; }
    /** Lights the button (the page it stands for is shown) or puts it out. */
    void setLit (bool shouldBeLit);
    /** True while lit. */
    bool isLit() const noexcept { return lit; }
    /** The id given at construction. */
    int getId() const noexcept { return id; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    juce::String text, helpText;
    int id;
    float fontHeight;
    bool hover = false, pressed = false, lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
