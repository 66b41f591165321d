#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

//==============================================================================
/**
    One key of the on-screen piano. The overlay above the piano presses and
    releases it; the key sends its note on and off through the controller on
    the controller's channel, at the controller's keyboard octave.

    The key shows its new look a moment after the note went out (20 ms after a
    press, 30 ms after a release), from its own timer: a quick tap costs one
    repaint or none. It also marks a note that sounds on the instrument.
*/
class PianoKey : public juce::Component,
                 private juce::Timer
{
public:
    enum Kind { white = 0, black = 1 };

    /** Key `index` (0..64) of the given kind. */
    PianoKey (MidiCntrState& controller, int index, Kind kind);

    /** Plays the key's note; y (unscaled pixels from the top) gives the velocity when the
        keyboard velocity is below 6. Nothing when already pressed or above note 127. */
    void pressKey (int y);

    /** Sends the note off at the octave of now; nothing when not pressed. */
    void releaseKey();

    /** The note the key plays at the controller's current octave. */
    int currentNote() const noexcept;

    /** Marks (or unmarks) the key's note as sounding on the instrument. */
    void setInstrumentNote (bool sounding);

    /** Shows the key down while the note bar plays its note. */
    void setPlayedByNoteBar (bool played);

    /** Places the key (x, y, width, height in the pad) and its scale. */
    void place (float scale, juce::Rectangle<int> bounds);

    bool isPressed() const noexcept { return pressed; }
    bool isInstrumentNote() const noexcept { return instrumentNote; }
    bool isPlayedByNoteBar() const noexcept { return playedByBar; }
    bool isDrawnPressed() const noexcept { return drawnPressed; }
    int getVelocity() const noexcept { return velocity; }
    int getIndex() const noexcept { return index; }
    Kind getKind() const noexcept { return kind; }

    /** The overlay's hit test: the key answers from this x on, for this width. */
    float hitBoundary = 0.0f, hitWidth = 0.0f;

    /** The velocity a press at y gives when the keyboard velocity is below 6 (0: no note). */
    static int velocityAt (Kind kind, int y) noexcept;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    MidiCntrState& controller;
    const int index;
    const Kind kind;
    bool pressed = false, drawnPressed = false, instrumentNote = false, playedByBar = false;
    int velocity = 0, sounding = -1;
    float scale = 1.0f;
    juce::Image up, down;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
