/*
 * Puts Lib_Manager_Comp into a window with no title bar of its own and routes the component's tool
 * codes to minimise, full-screen toggle or hide. Closing hides the window rather than deleting it.
 */
#include "Lib_Manager_Win.h"

Lib_Manager_Win::Lib_Manager_Win (TonvexAudioProcessor& processor, FileMan& files)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true),
      manager (processor, files)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    manager.onToolClicked = [this] (int code) { runTool (code); };
    // The window does not own the content, since manager is a member of this class.
    setContentNonOwned (&manager, true);
    setResizable (false, false);
    centreWithSize (contentWidth, contentHeight);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content is detached before manager, a member, is destroyed.
    clearContentComponent();
}

void Lib_Manager_Win::runTool (int code)
{
    switch (code)
    {
        case WinMovCan::minimiseCode:   setMinimised (true); break;
        // Each full-screen click flips the current state.
        case WinMovCan::fullScreenCode: setFullScreen (! isFullScreen()); break;
        case WinMovCan::hideCode:       setVisible (false); break;
        default:                        break;
    }
}

void Lib_Manager_Win::closeButtonPressed()
{
    setVisible (false);
}
