#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The page scroller under the parameter strip: twelve positions (0..11), one
    per page tab. Arrows step by one, the track by two, the thumb drags; every
    change is reported.
*/
class HorScrollClass : public juce::Component
{
public:
    static constexpr int maximumPosition = 11, pageStep = 2, thumbLength = 60, arrowWidth = 14;

    /** Called with the new position whenever it changes. */
    std::function<void (int position)> onPositionChange;

    /** A scroller at position 0. */
    HorScrollClass();

    /** Moves to a position (clamped to 0..11); a change repaints and is reported. */
    void setPosition (int position);

    /** Moves by a number of positions. */
    void moveBy (int delta);

    /** The position, 0..11. */
    int getPosition() const noexcept { return position; }

    /** The thumb's left edge for the current width and position. */
    int thumbX() const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    int position = 0;
    bool dragFromTrack = false;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};
