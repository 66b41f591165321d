#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>
#include "device/TestNotePlayer.h"
#include "model/ProgramPacking.h"

class MidiCntrState;

//==============================================================================
/**
    Listening to programs of the banks without losing the one being edited.

    An audition sends a bank slot's program to the instrument's edit buffer
    only (no bank select, no program change, no write) and shows it as the
    current program; the current location stays. With the test note on, a
    short note follows each audition. The program that was current before the
    first audition is kept, and goBack brings it back on both sides with one
    call; a deliberate selection of a program ends the auditions (forget).

    Message thread only.
*/
class Audition
{
public:
    struct Settings
    {
        bool testNote = false;
        int note = 60;
        int lengthMs = 500;
        int velocity = 100;
    };

    /** Called whenever an audition starts or the kept program is restored or forgotten. */
    std::function<void()> onStateChange;

    explicit Audition (MidiCntrState& controller);

    /** Sends bank slot (bank, slot) to the edit buffer and, with the test note on, plays it. */
    void audition (int bank, int slot);

    /** Restores the program kept before the first audition (sent to the edit buffer). */
    void goBack();

    /** Drops the kept program: the auditioned program stays as the current one. */
    void forget();

    /** True while a program from before the auditions is kept. */
    bool canGoBack() const noexcept { return kept.has_value(); }

    /** The slot last auditioned (bank x 99 + program), -1 before the first. */
    int lastSlot() const noexcept { return last; }

    void setSettings (const Settings& s) noexcept { settings = s; }
    const Settings& getSettings() const noexcept { return settings; }

private:
    MidiCntrState& controller;
    Settings settings;
    TestNotePlayer player { controller };
    std::optional<ProgramRecord> kept;
    int last = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Audition)
};
