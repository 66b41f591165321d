#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The window tool buttons of the library window: minimise (120), full screen
    (121) and hide (122), or hide alone. The zone under the mouse lights up; a
    press and a release on the same zone report its code.
*/
class WinMovCan : public juce::Component
{
public:
    static constexpr int minimiseCode = 120, fullScreenCode = 121, hideCode = 122;

    /** Called with the code of a zone pressed and released. */
    std::function<void (int code)> onToolClicked;

    /** Three tools (54x30), or with threeButtons false the hide tool alone (17x30). */
    explicit WinMovCan (bool threeButtons = true, bool enabled = true);

    /** The code of the zone at x, 0 when there is none. */
    int codeAt (int x) const noexcept;

    /** The code of the zone drawn lit, 0 when none. */
    int getHighlighted() const noexcept { return highlighted; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    struct Zone { int code, x, width, sourceX; };

    void highlight (int code);

    juce::Array<Zone> zones;
    juce::Image image;
    bool enabled;
    int highlighted = 0, pressedCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
