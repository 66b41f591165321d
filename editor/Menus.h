#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    The editor's pop-up menus: their look, the way they are shown, and the two
    menus every part of the editor shares (category and value choices).

    Menus never run a modal loop (that freezes some hosts): they are shown
    asynchronously and hand the chosen item id to a callback, 0 when the menu
    was dismissed. Owners keep the handling of a result in a function of its own,
    which is also what tests call.
*/
namespace Menus
{
    /** A new look for pop-up menus: black, white text, grey highlight, Arial. */
    std::unique_ptr<juce::LookAndFeel_V2> menuLook();

    /** Shows the menu with the menu look, attached to the target (at the mouse when null). */
    void show (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> done);

    /** The 26 library categories as items 1..26 (item id = category + 1). */
    juce::PopupMenu categoryMenu();

    /** Shows the category menu; done gets the item id (the category + 1), 0 when dismissed. */
    void chooseCategory (juce::Component* target, std::function<void (int)> done);

    /** One item per value 0..max (id = value + 1) with its display text, except values
        whose text is the star-slash-star placeholder. */
    juce::PopupMenu valueMenu (int displayType, int max);

    /** Shows the value menu; done gets the chosen value, -1 when dismissed. */
    void chooseValue (juce::Component* target, int displayType, int max, std::function<void (int)> done);
}
