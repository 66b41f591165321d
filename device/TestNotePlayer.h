#pragma once

#include <juce_events/juce_events.h>

class MidiCntrState;

//==============================================================================
/**
    Plays the short note that follows an audition: a note-on on the controller's
    channel, and its note-off after the given length, when the next note starts
    or when the player goes. Message thread only.
*/
class TestNotePlayer : private juce::Timer
{
public:
    /** The controller must outlive the player. */
    explicit TestNotePlayer (MidiCntrState& controller);

    /** Releases a note still sounding. */
    ~TestNotePlayer() override;

    /** Releases any note still sounding, then plays this one for lengthMs (10 ms at least). */
    void play (int note, int velocity, int lengthMs);

    /** Sends the note-off of a note still sounding. */
    void release();

private:
    void timerCallback() override;

    MidiCntrState& controller;
    int soundingNote = -1;

    JUCE_DECLARE_NON_COPYABLE (TestNotePlayer)
};
