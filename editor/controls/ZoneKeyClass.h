#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    The split-zone strip of the layer-mode group in the top bar: a miniature
    keyboard whose part above the split point is shaded. A click on it asks for
    the group's large view.
*/
class ZoneKeyClass : public juce::Component
{
public:
    /** A 269x18 strip at split note 0. */
    ZoneKeyClass();

    /** The miniature position of note n (25 pixels an octave). */
    static int positionOf (int note) noexcept;

    /** Shows the split note. */
    void setSplitNote (int note);
    /** The split note shown. */
    int getSplitNote() const noexcept { return splitNote; }
    /** Draws at scale s (the owner sets the bounds). */
    void setScale (float s);

    /** A release inside the strip. */
    std::function<void()> onClick;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Image image, scaled;
    float scale = 1.0f;
    int splitNote = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};

//==============================================================================
/**
    The split keyboard of the layer-mode group's large view: 127 notes, the part
    below the split point shaded. Pressing or releasing on a note sets the split
    point (onSet), dragging only previews it (onPreview).
*/
class ZoneKeyClassB : public juce::Component
{
public:
    /** A 505x34 keyboard at split note 0. */
    ZoneKeyClassB();

    /** The split-keyboard position of note n (49 pixels an octave). */
    static int positionOf (int note) noexcept;
    /** The note under x (own pixels, unscaled). */
    static int noteAt (float x) noexcept;

    /** Shows the split note. */
    void setSplitNote (int note);
    /** The split note shown. */
    int getSplitNote() const noexcept { return splitNote; }

    /** A press or release on a note sets the split point; a drag previews it. */
    std::function<void (int note)> onSet, onPreview;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void follow (float x);

    juce::Image image;
    int splitNote = 0, lastNote = 0;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClassB)
};
