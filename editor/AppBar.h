#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/StsBut.h"
#include "controls/StsLabel.h"

//==============================================================================
/**
    The button bar of the top bar (natural size 1024x54, transparent): the row
    of function buttons, the row of page tabs and the channel label.
*/
class AppBar : public juce::Component
{
public:
    /** Ids of the function buttons. */
    enum FunctionId { banksId = 99, fileId = 75, editId = 73, midiId = 77, sendId = 701, recvId = 71, writeId = 969,
                      compareId = 702 };

    /** Called with the id of a function button that was clicked. */
    std::function<void (int id)> onFunctionButton;
    /** Called with the page of a page tab that was clicked. */
    std::function<void (int page)> onPageTab;

    /** Builds both rows and the channel label at their places. */
    AppBar();

    /** The function button with this id, nullptr when there is none. */
    StsBut* getFunctionButton (int id) const;

    /** The function row, left to right. */
    const juce::OwnedArray<StsBut>& getFunctionButtons() const noexcept { return functionButtons; }
    /** The page tabs, left to right. */
    const juce::OwnedArray<StsBut>& getPageTabs() const noexcept { return pageTabs; }

    /** True when the button is one of the page tabs. */
    bool isPageTab (const StsBut*) const;

    /** The page a tab selects (its id). */
    static int pageOfTab (const StsBut& tab) noexcept { return tab.getId(); }

    /** The page of the tab at a scroller position 0..11. */
    int pageAtPosition (int position) const;

    /** The "Chan: " label; a click on it opens the channel menu. */
    StsLabel& getChannelLabel() noexcept { return channelLabel; }

    /** Sets the channel label to "Chan: " + channel. */
    void showChannel (int channel);

private:
    juce::OwnedArray<StsBut> functionButtons, pageTabs;
    StsLabel channelLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
