#pragma once

#include "device/MidiCntrState.h"
#include "device/TestNotePlayer.h"

//==============================================================================
/**
    Auditions programs on the instrument: a program goes to the instrument's
    edit buffer only (no bank slot is written), optionally followed by a short
    test note, and the program that was being edited comes back with one call.

    The first audition (or a browse that changes the current program, which
    calls rememberEdited first) remembers the edited program, the preset-bank
    entry the host sees and that entry's content; backToEdited puts all three
    back, refreshes the editor and sends the edited program to the instrument's
    edit buffer. Message thread only.
*/
class ProgramAudition
{
public:
    struct TestNote
    {
        bool enabled = false;
        int note = 60, velocity = 100, lengthMs = 400;
    };

    /** The controller must outlive the audition. */
    explicit ProgramAudition (MidiCntrState& controller);

    /** Whether and which test note follows each audition. */
    void setTestNote (const TestNote& note)                 { testNote = note; }
    const TestNote& getTestNote() const noexcept            { return testNote; }

    /** Sends the program to the instrument's edit buffer (and plays the test note); the
        edited program is remembered first. False when no output port took it. */
    bool audition (const ProgramRecord& program);

    /** Remembers the edited program unless one is remembered already. */
    void rememberEdited();

    /** True while there is an edited program to go back to. */
    bool hasEdited() const noexcept                         { return edited.has_value(); }

    /** The edited program comes back: current program, preset entry and its content as they
        were; the editor refreshes and the instrument gets it in its edit buffer. */
    void backToEdited();

    /** Keeps what is current now: the way back is dropped. */
    void forget()                                           { edited.reset(); }

private:
    struct Edited
    {
        ProgramRecord program;
        int presetIndex = -1;
        ProgramRecord entry;
    };

    MidiCntrState& controller;
    TestNote testNote;
    TestNotePlayer player { controller };
    std::optional<Edited> edited;

    JUCE_DECLARE_NON_COPYABLE (ProgramAudition)
};
