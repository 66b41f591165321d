#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "GroupClass.h"
#include "controls/CorButton.h"
#include "controls/GroupImg.h"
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
    The strip holds two rows of parameter groups, layer A above layer B; any
    group can be pulled to the middle at a larger size (the focus view). The
    layer-mode group sits in the top bar.

    The panel shows the model: the main component hands it every parameter
    change (updateParameter) and program change (refreshAll). Edits go from the
    controls to the processor, never from here.
*/
class EditorPanel : public juce::Component
{
public:
    static constexpr int topBarHeight = 54;
    static constexpr int stripBaseHeight = 640, stripExtraHeight = 70;

    /** Builds the top bar, the scroller and the grip. */
    explicit EditorPanel (TonvexAudioProcessor&);
    ~EditorPanel() override;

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

    //==============================================================================
    /** Pulls a group to the middle at a larger size over dark shades (nothing while a move runs). */
    void enterFocus (GroupClass& group);
    /** Puts the focused group back and applies the zoom again (nothing while a move runs). */
    void leaveFocus();
    /** True while a group moves into the focus view. */
    bool isMoving() const noexcept { return animator.isAnimating(); }
    /** True while a group is in the focus view. */
    bool isFocusActive() const noexcept { return focusActive; }
    /** The group in the focus view, or nullptr. */
    GroupClass* getFocusGroup() const noexcept { return focusActive ? focusGroup : nullptr; }
    /** The shade that covers a rectangle while the focus view is up (0 clear, 1..4 around, 5 over the group). */
    GroupImg& getShade (int n) noexcept { return *shades[n]; }

    /** Shows a parameter's model value in the control bound to it (index 0..1023, or a slider latch);
        with forceRefresh the value is drawn again even when unchanged. */
    void updateParameter (int index, int value, bool forceRefresh);
    /** Shows the current program and the slider state in the groups in view; the others show
        it when they come into view. Only values that changed are drawn again. */
    void refreshAll();
    /** Repaints the touch sliders and the pad from the controller's slider state. */
    void updateSliders();
    /** Shows latch 0 or 1 of the sliders group. */
    void updateLatch (int which, int value);

    /** The group of a layer (0 A, 1 B) in slot 0..19 (slot = group id; layer B's slot 0 is empty),
        with its controls made and showing the current program, in view or not. */
    GroupClass& getGroup (int layer, int slot);

    /** Where a group's left edge lies on the strip, in strip units. */
    static constexpr int groupX[15]  = { 5640, 0, 954, 1204, 1908, 1204, 2072, 2196, 3030, 3858, 3858, 4562, 1908, 3734, 5516 };
    static constexpr int groupYA[15] = { 0, 0, 0, 160, 0, 0, 0, 0, 0, 0, 160, 0, 160, 0, 0 };
    static constexpr int groupYB[15] = { 320, 320, 320, 480, 320, 320, 320, 320, 320, 320, 480, 320, 480, 320, 320 };
    static constexpr int groupW[15]  = { 130, 950, 246, 700, 160, 700, 120, 830, 700, 700, 700, 950, 160, 120, 120 };
    static constexpr int groupH[15]  = { 319, 319, 319, 160, 160, 160, 319, 319, 322, 160, 160, 319, 160, 319, 319 };

    /** The strip position a page starts at; -1 for no page. */
    static int pageStart (int page) noexcept;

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
    void placeGroups();
    void showModel (GroupClass&);
    bool isShown (const GroupClass&) const noexcept;
    float focusScale() const;

    TonvexAudioProcessor& processor;
    AppSetBarBut libraryButton;
    LCD_Comp display;
    AppBar appBar;
    HorScrollClass scroller;
    CorButton grip;
    juce::Image wordmark, mark;

    juce::OwnedArray<GroupClass> groupsA, groupsB;
    juce::OwnedArray<GroupImg> shades;
    juce::ComponentAnimator animator;
    GroupClass* focusGroup = nullptr;
    bool focusActive = false;

    int page = 1;
    float zoom = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
