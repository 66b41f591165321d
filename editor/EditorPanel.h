#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "controls/CorButton.h"
#include "controls/HorScrollClass.h"
#include "controls/LCD_Comp.h"

class TonvexAudioProcessor;

//==============================================================================
/**
    The editor's panel: the 54-pixel top bar (library button, program display,
    button bar, logos) above the strip of parameter groups, with the page
    scroller and the zoom grip along its bottom edge.

    The page and the zoom are the strip's state: a page is a scroll position of
    the strip (1..13, 100 hides every group) and the zoom its drawing scale.
*/
class EditorPanel : public juce::Component
{
public:
    static constexpr int topBarHeight = 54;
    static constexpr int stripBaseHeight = 640, stripExtraHeight = 70;

    /** Builds the top bar, the scroller and the grip. */
    explicit EditorPanel (TonvexAudioProcessor&);

    /** Scrolls the strip to a page; an unknown page changes nothing. */
    void selectPage (int page);
    /** The page shown (1 after start). */
    int getPage() const noexcept { return page; }

    /** True for the pages the strip knows (1..13 and 100). */
    static bool isPage (int page) noexcept;

    /** Draws the strip at zoom z. */
    void setZoom (float z);
    /** The zoom the strip is drawn at. */
    float getZoom() const noexcept { return zoom; }

    /** The library button at the left of the top bar. */
    AppSetBarBut& getLibraryButton() noexcept { return libraryButton; }
    /** The program display of the top bar. */
    LCD_Comp& getDisplay() noexcept { return display; }
    /** The button bar of the top bar. */
    AppBar& getAppBar() noexcept { return appBar; }
    /** The page scroller along the bottom edge. */
    HorScrollClass& getScroller() noexcept { return scroller; }
    /** The zoom grip in the bottom-right corner. */
    CorButton& getGrip() noexcept { return grip; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    TonvexAudioProcessor& processor;
    AppSetBarBut libraryButton;
    LCD_Comp display;
    AppBar appBar;
    HorScrollClass scroller;
    CorButton grip;
    juce::Image wordmark, mark;

    int page = 1;
    float zoom = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
