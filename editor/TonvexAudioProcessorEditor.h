#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "MainComp.h"

class TonvexAudioProcessor;

//==============================================================================
/**
    The editor window the host opens: the main component and a resize corner.
    It takes the main component's size whenever the main component asks
    (the zoom grip changes its height).
*/
class TonvexAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 454, maximumWidth = 4000, minimumHeight = 298, maximumHeight = 1082;
    static constexpr int cornerSize = 22;

    /** Opens at the main component's size. */
    explicit TonvexAudioProcessorEditor (TonvexAudioProcessor&);

    /** The main component. */
    MainComp& getMainComp() noexcept { return mainComp; }
    /** The resize corner. */
    juce::ResizableCornerComponent& getCorner() noexcept { return corner; }

    /** Fills the window black behind the main component. */
    void paint (juce::Graphics&) override;

    /** The main component takes the whole size; the corner sits in the bottom-right corner. */
    void resized() override;
    /** The editor's keys go to the main component (undo, redo). */
    bool keyPressed (const juce::KeyPress&) override;

private:
    MainComp mainComp;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableCornerComponent corner { this, &constrainer };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvexAudioProcessorEditor)
};
