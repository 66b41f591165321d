#pragma once

#include "editor/controls/LibBut.h"

//==============================================================================
/**
    The buttons of a library page: each made with its text, id and help text,
    shown in the page's help line while the mouse is over it, and found again
    by id.
*/
class LibButtonSet
{
public:
    /** Makes a button as a hidden child of the page; clicks go to onClick, help texts to showHelp. */
    LibBut& add (juce::Component& page, const juce::String& text, int id, const juce::String& help,
                 std::function<void (int)> onClick, std::function<void (const juce::String&)> showHelp)
    {
        auto* button = buttons.add (new LibBut (text, id));
        button->setHelpText (help);
        button->onClick = std::move (onClick);
        button->onMouseEnter = [showHelp, button] (int) { showHelp (button->getHelpText()); };
        button->onMouseExit = [showHelp] (int) { showHelp ({}); };
        page.addChildComponent (button);
        return *button;
    }

    /** The button with this id, or nullptr. */
    LibBut* find (int id) const
    {
        for (auto* b : buttons)
            if (b->getId() == id)
                return b;

        return nullptr;
    }

private:
    juce::OwnedArray<LibBut> buttons;
};
