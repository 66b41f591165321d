#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <bitset>
#include "KeyOverlay.h"
#include "PianoKey.h"

class MidiCntrState;

//==============================================================================
/**
    The on-screen piano: 65 keys from a C (38 white, 27 black) and the overlay
    that plays them with the mouse. It also marks the notes that sound on the
    instrument, at the octave the piano shows.
*/
class PianoPad : public juce::Component
{
public:
    static constexpr int numKeys = 65;

    explicit PianoPad (MidiCntrState& controller);

    /** Lays the keys out at scale s and places the pad at (232s, 20s). */
    void layoutKeys (float s);

    /** Key i (0..64). */
    PianoKey& getKey (int i) { return *keys.getUnchecked (juce::jlimit (0, numKeys - 1, i)); }

    /** The overlay that takes the mouse. */
    KeyOverlay& getOverlay() noexcept { return *overlay; }

    /** Releases every key that is down. */
    void releaseAll() { overlay->releaseAll(); }

    /** A note (0..127) started or stopped sounding on the instrument. */
    void showInstrumentNote (int note, bool sounding);

    /** A note (0..127) of the note bar started or stopped. */
    void showNoteBarNote (int note, bool playing);

    /** The instrument's and the note bar's notes are marked again after the octave changed. */
    void refreshMarks();

    /** True while the note sounds on the instrument as far as the piano knows. */
    bool isInstrumentNote (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && instrumentNotes[(size_t) note]; }

    void paint (juce::Graphics&) override;

private:
    MidiCntrState& controller;
    juce::OwnedArray<PianoKey> keys;
    std::unique_ptr<KeyOverlay> overlay;
    std::bitset<128> instrumentNotes, noteBarNotes;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
