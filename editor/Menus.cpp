/*
 * Builds the editor's pop-up menus and shows them without a modal loop. Every menu is shown
 * through show, which copies it and gives it a fresh look whose lifetime is tied to the result
 * callback. Item ids are the index plus one, so 0 stays free to mean "dismissed". chooseCategory
 * passes the id through unchanged, while chooseValue turns it back into a value, so a dismissal
 * reaches its callback as -1.
 */
#include "Menus.h"
#include "EditorFonts.h"
#include "model/ParDes.h"

namespace Menus
{
namespace
{
    class MenuLook : public juce::LookAndFeel_V2
    {
    public:
        MenuLook()
        {
            setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
            setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
            setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
            setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
            setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
        }

        juce::Font getPopupMenuFont() override { return EditorFonts::arial (15.0f); }
    };
}

std::unique_ptr<juce::LookAndFeel_V2> menuLook()
{
    return std::make_unique<MenuLook>();
}

void show (const juce::PopupMenu& source, juce::Component* target, std::function<void (int)> done)
{
    // The look belongs to this menu: the callback keeps it alive until the menu is gone.
    std::shared_ptr<juce::LookAndFeel_V2> look (menuLook());
    // The source is const and setLookAndFeel changes the menu, so the look is set on a copy.
    auto menu = source;
    menu.setLookAndFeel (look.get());

    auto options = target != nullptr ? juce::PopupMenu::Options().withTargetComponent (target)
                                     : juce::PopupMenu::Options().withMousePosition();

    menu.showMenuAsync (options, [look, done] (int result) mutable
    {
        if (done != nullptr)
            done (result);

        // Posting a lambda that holds the look delays its last release to a later message, so the
        // look is not destroyed while the menu that points at it is still finishing.
        juce::MessageManager::callAsync ([look] {});
    });
}

juce::PopupMenu categoryMenu()
{
    juce::PopupMenu menu;

    for (int c = 0; c < ParDes::numCategories; ++c)
        menu.addItem (c + 1, ParDes::categoryName (c));

    return menu;
}

void chooseCategory (juce::Component* target, std::function<void (int)> done)
{
    show (categoryMenu(), target, std::move (done));
}

juce::PopupMenu valueMenu (int displayType, int max)
{
    juce::PopupMenu menu;

    for (int v = 0; v <= max; ++v)
    {
        const auto text = ParDes::displayText (displayType, v);

        // Placeholder values get no item, so ids can skip: if value 3 is the placeholder, the ids
        // are 1, 2, 3, 5 and so on.
        if (text != "*/*")
            menu.addItem (v + 1, text);
    }

    return menu;
}

void chooseValue (juce::Component* target, int displayType, int max, std::function<void (int)> done)
{
    show (valueMenu (displayType, max), target, [done] (int id)
    {
        if (done != nullptr)
            done (id - 1);
    });
}
}
