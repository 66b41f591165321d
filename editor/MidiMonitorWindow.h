#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "MidiMonitorPanel.h"

//==============================================================================
/**
    The MIDI monitor in a window of its own (the standalone program), beside the
    editor's window. Closing the window ends the monitor.
*/
class MidiMonitorWindow : public juce::DocumentWindow
{
public:
    static constexpr int defaultWidth = 1000, defaultHeight = 560;

    explicit MidiMonitorWindow (MidiCntrState& controller)
        : juce::DocumentWindow ("MIDI Monitor", juce::Colour (0xff0b0f12), juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (new MidiMonitorPanel (controller, false), false);
        setResizable (true, false);
        setResizeLimits (640, 300, 4000, 3000);
        centreWithSize (defaultWidth, defaultHeight);
    }

    /** The monitor inside. */
    MidiMonitorPanel& getPanel() { return *static_cast<MidiMonitorPanel*> (getContentComponent()); }

    /** The window's close button. */
    std::function<void()> onClose;

    void closeButtonPressed() override
    {
        if (auto callback = onClose)
            callback();
    }
};
