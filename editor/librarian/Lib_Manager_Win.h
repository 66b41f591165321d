#pragma once

#include "Lib_Manager_Comp.h"

//==============================================================================
/**
    The library window: a window of its own (1000 x 620, black, no title-bar
    buttons of the system) holding Lib_Manager_Comp, whose tool buttons
    minimise it, toggle it between full screen and normal, and hide it.
*/
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    static constexpr int contentWidth = 1000, contentHeight = 620;

    Lib_Manager_Win (TonvexAudioProcessor& processor, FileMan& files);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getManager() noexcept             { return manager; }

    /** The tool codes: 120 minimise, 121 full screen or back, 122 hide. */
    void runTool (int code);

    void closeButtonPressed() override;

private:
    Lib_Manager_Comp manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
