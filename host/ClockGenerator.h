#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

//==============================================================================
/**
    Turns the host's transport into MIDI Timing Clock, Continue, Stop and Song
    Position Pointer messages for the instrument.

    Clocks run at 24 per quarter note, locked to the host's sample grid counted
    from the song's start, so that consecutive blocks continue one grid. The
    instrument is never sent Start: after every stop or jump it gets a Song
    Position Pointer and then Continue on the next 16th-note boundary, which is
    where a position pointer can place it exactly.

    Runs on the audio thread under the caller's lock. It never allocates: its
    four messages are owned here and only copied into the caller's buffer, whose
    space the caller reserves.
*/
class ClockGenerator
{
public:
    //==============================================================================
    ClockGenerator();

    /** Adds this block's clock and transport messages to the buffer, at sample positions 0..numSamples - 1. */
    void process (const juce::AudioPlayHead::CurrentPositionInfo& position,
                  juce::MidiBuffer& buffer,
                  int numSamples,
                  double sampleRate);

    //==============================================================================
    /** Emit Timing Clock messages; the owner copies its "Clock ON/OFF" option here. Transport messages are made either way. */
    bool sendClock = true;

private:
    //==============================================================================
    void processStopped (double ppq, bool isOff, juce::MidiBuffer& buffer);
    void startOrJump (double ppq, bool isOff, juce::MidiBuffer& buffer);
    void addSongPosition (double ppq, juce::MidiBuffer& buffer);

    bool wasPlaying = false;
    double lastPpq = -999.0;
    double tolerance = 0.001;   // seconds
    double startPpq = 0.0;
    juce::uint8 transportFlags = 0;

    juce::MidiMessage clockMessage;
    juce::MidiMessage continueMessage;
    juce::MidiMessage stopMessage;
    juce::MidiMessage songPositionMessage;

    JUCE_LEAK_DETECTOR (ClockGenerator)
};
