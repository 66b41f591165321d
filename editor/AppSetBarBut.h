#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The library button at the left of the top bar: three bars; a click reports command 128. */
class AppSetBarBut : public juce::Component
{
public:
    static constexpr int openLibraryCommand = 128;

    /** Called on every click with the command (128). */
    std::function<void (int command)> onClick;

    /** A 36x36 button. */
    AppSetBarBut();

    /** 128 once the button was clicked. */
    int getCommand() const noexcept { return command; }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    int command = 0;
    bool hover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
