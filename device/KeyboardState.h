#pragma once

#include <atomic>

//==============================================================================
/**
    What the on-screen keyboard keeps beyond the life of the editor window: the
    octave the piano starts at and the velocity of its mouse-played notes.

    The editor reads and writes it on the message thread; it sits with the
    device controller so that a new editor finds the values of the last one.
*/
struct KeyboardState
{
    /** The piano plays notes from octave x 12 (0..6). */
    std::atomic<int> octave { 2 };

    /** The velocity of mouse-played notes; 0..5 takes it from where the key is hit. */
    std::atomic<int> velocity { 100 };
};
