/*
 * Holds at most one sounding note. play releases the previous note first, and release, called from
 * play, the timer and the destructor, sends the note-off once and then clears the note.
 */
#include "TestNotePlayer.h"
#include "device/MidiCntrState.h"

TestNotePlayer::TestNotePlayer (MidiCntrState& c) : controller (c)
{
}

TestNotePlayer::~TestNotePlayer()
{
    release();
}

void TestNotePlayer::play (int note, int velocity, int lengthMs)
{
    release();
    soundingNote = juce::jlimit (0, 127, note);
    controller.sendNoteOn (controller.getMidiChannel(), soundingNote, velocity);
    startTimer (juce::jmax (10, lengthMs));
}

void TestNotePlayer::release()
{
    stopTimer();

    if (soundingNote >= 0)
        controller.sendNoteOff (controller.getMidiChannel(), soundingNote);

    soundingNote = -1;
}

void TestNotePlayer::timerCallback()
{
    release();
}
