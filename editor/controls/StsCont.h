#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    A control that edits one program parameter: a selector with its value menu,
    a toggle, a knob, a three-state switch or a centred toggle.

    An edit is reported through onValueChange (the group hands it to the
    processor's edit entry, which stores it, sends it to the instrument and
    posts the change back); the control shows a value only when the group
    hands it the echo through showValue. A knob drag is framed by onDragStart
    and onDragEnd. It is drawn as vectors at its scale, so
    it stays sharp at every zoom. Message thread only.
*/
class StsCont : public juce::Component
{
public:
    enum Kind { selector = 0, toggle = 1, knob = 3, threeState = 12, centredToggle = 101 };

    /** Below this scale a click asks for the group's focus view instead of editing. */
    static constexpr float minimumEditingScale = 0.6f;

    /** A control of layer 0 (A) or 1 (B); configure finishes it. */
    explicit StsCont (int layer);
    ~StsCont() override;

    /** Sets the parameter, label, place in group units (the top is y - 16), range, kind and display type. */
    void configure (int index, const juce::String& label, int x, int y, int w, int h,
                    int minimum, int maximum, int kind, int displayType, int knobStyle = 0);

    /** Draws the control at scale s: its bounds become s times its base bounds. */
    void setScale (float s);

    /** Moves the control within its group (group units at scale 1). */
    void setBasePosition (float x, float y);

    /** Asks for v (limited to the range): unless it is the value already shown or asked for,
        onValueChange reports it. */
    void setValue (int v, bool immediate);

    /** Shows the value the model holds, with its display text. */
    void showValue (int v, const juce::String& text);

    /** Shows v (limited to the range) while a drag elsewhere is still choosing it; the model's
        value stays what the control compares edits with. */
    void previewValue (int v);

    /** Forgets the shown value, so that the next showValue redraws even an unchanged value. */
    void forgetShownValue() noexcept { shownValue = -1; }

    //==============================================================================
    /** The parameter index within the layer (or 1024 and above). */
    int getParameterIndex() const noexcept { return parameterIndex; }
    /** The model's index: layer B adds 512 to a program parameter. */
    int getModelIndex() const noexcept;
    /** 0 for layer A, 1 for layer B. */
    int getLayer() const noexcept { return layer; }
    /** The kind (selector, toggle, knob, three-state, centred toggle). */
    int getKind() const noexcept { return kind; }
    /** The display type of the value text. */
    int getDisplayType() const noexcept { return displayType; }
    /** The smallest value. */
    int getMinimum() const noexcept { return minimum; }
    /** The largest value. */
    int getMaximum() const noexcept { return maximum; }
    /** The value shown, -1 before the first showValue. */
    int getShownValue() const noexcept { return shownValue; }
    /** The text shown for the value. */
    const juce::String& getValueText() const noexcept { return valueText; }
    /** The label under or beside the control. */
    const juce::String& getLabel() const noexcept { return label; }
    /** The scale the control is drawn at. */
    float getScale() const noexcept { return scale; }
    /** The knob's ring: plain (0), with a centre mark (1), fine (2) or none (3). */
    int getKnobStyle() const noexcept { return knobStyle; }
    /** Where a knob's label is drawn, in the control's own pixels. */
    juce::Rectangle<float> getKnobLabelArea() const noexcept;
    /** True for display types whose zero lies in the middle of the range (a knob marks that centre). */
    static bool isBipolar (int displayType) noexcept;
    /** The knob frame 0..60 that the shown value selects. */
    int getKnobFrame() const noexcept { return knobFrame; }
    /** The knob frame of a value in a range: its share of 60, rounded. */
    static int knobFrameFor (int value, int minimum, int maximum) noexcept;

    /** A point inside the control (in its own pixels) where a click edits: the LED, the bar, the knob. */
    juce::Point<int> hotSpot() const noexcept;

    //==============================================================================
    /** The selector's value menu: one item per value whose text is not "* / *"-like, id = value + 1. */
    juce::PopupMenu buildValueMenu() const;
    /** Carries out a menu result (0 = dismissed: nothing). */
    void handleValueMenu (int result);

    /** Replaces the pop-up of every value menu (tests: menus cannot pop up without a window manager). */
    static void setMenuHandlerForTesting (std::function<void (StsCont&, const juce::PopupMenu&)>);

    /** An edit: the model index, the value and whether it ends the host's gesture at once. */
    std::function<void (int modelIndex, int value, bool immediate)> onValueChange;
    /** A knob drag starts and ends: its edits form one step. */
    std::function<void()> onDragStart, onDragEnd;

    /** Right-click or a click below the editing scale: the group should show its focus view. */
    std::function<void()> onFocusRequest;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void showValueMenu();
    void paintSelector (juce::Graphics&);
    void paintToggle (juce::Graphics&);
    void paintKnob (juce::Graphics&);
    void paintThreeState (juce::Graphics&);
    void paintCentredToggle (juce::Graphics&);
    void paintLabel (juce::Graphics&, juce::Rectangle<float>, juce::Justification, float height);
    void updateBounds();

    const int layer;

    int parameterIndex = 0, kind = selector, displayType = 0, minimum = 0, maximum = 127, knobStyle = 0;
    int shownValue = -1, requestedValue = -1, knobFrame = 0;
    juce::String label, valueText;
    float baseX = 0.0f, baseY = 0.0f, baseWidth = 0.0f, baseHeight = 0.0f, scale = 1.0f;

    bool dragging = false, menuArmed = false, previewShown = false;
    juce::Point<int> pressPosition;
    int startValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsCont)
};
