#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class MidiCntrState;

//==============================================================================
/**
    The octave strip of the keyboard panel: a miniature keyboard of all 128
    notes with the part the piano does not reach shaded. Clicking or dragging
    on it moves the piano's 65 keys to start at the C under the pointer (0 to 72)
    and stores the octave in the controller.
*/
class OctaveKeyClass : public juce::Component
{
public:
    static constexpr int span = 65;

    explicit OctaveKeyClass (MidiCntrState& controller);

    /** Below 12 gives 0, else the multiple of 12 at or below n, at most 72. */
    void setStartNote (int n);

    /** The first note the piano plays. */
    int getStartNote() const noexcept { return startNote; }

    /** The strip's scale (the owner sets the bounds). */
    void setScale (float s);

    /** The note of the white key at t pixels of the miniature (unscaled). */
    static int whiteKeyNote (float t) noexcept;

    /** The start note was chosen with the mouse. */
    std::function<void (int startNote)> onStartNoteChosen;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void choose (float x);

    MidiCntrState& controller;
    float scale = 1.0f;
    int startNote = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
