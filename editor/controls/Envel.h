#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

//==============================================================================
/**
    The envelope display of a group: the attack, decay, sustain and release of
    the group's envelope drawn as a shape with three handles (the attack peak,
    the sustain segment and the release end).

    Dragging a handle changes the drawing at once; 100 ms after the release the
    owner is called with the values that changed, and writes them through its
    knobs, so the edit takes the one edit path. The owner pushes the model's
    values back with setStage. Message thread only.
*/
class Envel : public juce::Component,
              private juce::Timer
{
public:
    /** True between a drag's release and the write of its values to the knobs. */
    bool isWritePending() const noexcept { return isTimerRunning(); }

    enum Stage { attack = 0, decay, sustain, release, numStages };

    static constexpr float unit = 0.3779f;
    static constexpr int writeDelayMs = 100;

    /** An envelope of four stages at 30. */
    Envel();
    ~Envel() override;

    /** Shows a model value of one stage (0..127). */
    void setStage (int stage, float value);
    /** The value of a stage as drawn. */
    float getStage (int stage) const noexcept { return values[(size_t) stage]; }

    /** Draws at scale s (the owner sets the bounds). */
    void setScale (float s);

    /** The handle at a point (own pixels): 0 attack peak, 1 sustain segment, 2 release end, -1 none. */
    int handleAt (juce::Point<float>) const;
    /** Where a handle is drawn (own pixels). */
    juce::Point<float> handlePosition (int handle) const;

    /** The text shown while dragging. */
    const juce::String& getDragText() const noexcept { return dragText; }

    /** Called when the write timer fires, with each stage's value and whether the drag changed it. */
    std::function<void (const std::array<int, numStages>& values, const std::array<bool, numStages>& changed)> onEdit;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    juce::Path shape() const;

    std::array<float, numStages> values { 30.0f, 30.0f, 30.0f, 30.0f };
    std::array<float, numStages> startValues {};
    std::array<bool, numStages> dirty {};
    float scale = 1.0f;
    int handle = -1;
    juce::Point<float> press;
    juce::String dragText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
