#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "LibButListener.h"

//==============================================================================
/**
    The library window's text button: an id, a help text the owner shows while
    the mouse is over it, and listeners told about clicks, entering and leaving
    (last registered first).
*/
class LibBut : public juce::Component
{
public:
    /** A button with its text, id and font height. */
    LibBut (const juce::String& text, int id, float fontHeight = 12.0f);

    /** Adds a listener (adding twice has no effect). */
    void addListener (LibButListener*);
    /** Removes a listener. */
    void removeListener (LibButListener*);

    /** Changes the text and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }
    /** Sets the help text the owner shows while the mouse is over the button. */
    void setHelpText (const juce::String& t) { helpText = t; }
    /** The help text. */
    const juce::String& getHelpText() const noexcept { return helpText; }
    /** The id given at construction. */
    int getId() const noexcept { return id; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    enum class Call { clicked, entered, left };
    void tell (Call);

    juce::String text, helpText;
    int id;
    float fontHeight;
    bool hover = false, pressed = false;
    juce::Array<LibButListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
