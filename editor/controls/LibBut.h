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
    LibBut (const juce::String& text, int id, float fontHeight = 12.0f);

    void addListener (LibButListener*);
    void removeListener (LibButListener*);

    void setText (const juce::String&);
    const juce::String& getText() const noexcept { return text; }
    void setHelpText (const juce::String& t) { helpText = t; }
    const juce::String& getHelpText() const noexcept { return helpText; }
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
