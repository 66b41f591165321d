/*
 * Builds the top bar's buttons from two fixed tables and forwards their clicks through
 * onFunctionButton and onPageTab, which the owner assigns after construction. COMPARE is created
 * after the tab row but is kept in the function-button array, so getFunctionButton finds it by id
 * like the other function buttons. Page tabs carry their page as their id, which pageOfTab reads
 * back.
 */
#include "AppBar.h"

namespace
{
    struct ButtonDef { const char* text; int id; };

    const ButtonDef functionDefs[] = { { "BANKS", AppBar::banksId }, { "FILE", AppBar::fileId }, { "EDIT", AppBar::editId },
                                       { "MIDI", AppBar::midiId }, { "SEND", AppBar::sendId }, { "RECV", AppBar::recvId },
                                       { "WRITE", AppBar::writeId } };

    // "VCA" carries the low-pass page: the amplifier group sits above the low-pass group.
    const ButtonDef tabDefs[] = { { "OSC", 1 }, { "CHAR", 2 }, { "LPF", 3 }, { "HPF", 4 }, { "VCA", 3 }, { "FEEDBACK", 5 },
                                  { "DELAY", 6 }, { "LFO", 7 }, { "UNISON", 8 }, { "AUX ENV", 9 }, { "MODS", 10 }, { "ARP", 11 } };
}

AppBar::AppBar()
{
    // The bar itself lets clicks through; only its child buttons and the label take them.
    setInterceptsMouseClicks (false, true);

    int i = 0;
    for (const auto& def : functionDefs)
    {
        auto* b = functionButtons.add (new StsBut (def.text, def.id, StsBut::functionKind));
        // Seven 46-px buttons span x 0 to 322, and the channel label starts just after them at
        // 330.
        b->setButtonBounds (46 * i++, 3, 46, 16, true);
        b->setFontHeight (11.0f);
        b->onClick = [this] (int id) { if (onFunctionButton != nullptr) onFunctionButton (id); };
        addAndMakeVisible (b);
    }

    i = 0;
    for (const auto& def : tabDefs)
    {
        auto* b = pageTabs.add (new StsBut (def.text, def.id, StsBut::tabKind));
        b->setButtonBounds (59 * i++, 32, 59, 16, true);
        b->setFontHeight (11.0f);
        b->onClick = [this] (int page) { if (onPageTab != nullptr) onPageTab (page); };
        addAndMakeVisible (b);
    }

    // COMPARE ends the tab row: lit while the stored program stands in for the edited one.
    auto* compare = functionButtons.add (new StsBut ("COMPARE", compareId, StsBut::functionKind));
    // After twelve tabs i is 12, so COMPARE sits at 59 × 12 + 4 = 712, a 4-px gap past the last
    // tab.
    compare->setButtonBounds (59 * i + 4, 32, 66, 16, true);
    compare->setFontHeight (11.0f);
    compare->onClick = [this] (int id) { if (onFunctionButton != nullptr) onFunctionButton (id); };
    addAndMakeVisible (compare);

    channelLabel.setTextAndFont ({}, "Arial", 12.0f);
    channelLabel.setColours (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    channelLabel.setBounds (330, 4, 56, 15);
    channelLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (channelLabel);

    setSize (1024, 54);
}

StsBut* AppBar::getFunctionButton (int id) const
{
    for (auto* b : functionButtons)
        if (b->getId() == id)
            return b;

    return nullptr;
}

bool AppBar::isPageTab (const StsBut* b) const
{
    return pageTabs.contains (const_cast<StsBut*> (b));
}

int AppBar::pageAtPosition (int position) const
{
    // OwnedArray's operator[] gives nullptr for an index out of range, so such a position falls
    // back to page 1.
    if (auto* tab = pageTabs[position])
        return pageOfTab (*tab);

    return 1;
}

void AppBar::showChannel (int channel)
{
    channelLabel.setText ("Chan: " + juce::String (channel));
}
