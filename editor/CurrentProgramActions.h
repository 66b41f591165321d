#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

#include "model/DSI_Program.h"
#include "model/ProgramPacking.h"

class FileMan;
class MidiCntrState;

//==============================================================================
/**
    What the editor does with the current program as a whole: copies it to the
    clipboard and pastes it back, loads it from a program file (a refused file
    says why), saves it to one, and shows it again everywhere.

    Loading and pasting make the record the current program and post the
    refresh; nothing goes to the instrument. Message thread only.
*/
class CurrentProgramActions
{
public:
    CurrentProgramActions (MidiCntrState& controller, FileMan& files);
    ~CurrentProgramActions();

    /** Copies the current program to the clipboard and shows it again. */
    void copyCurrent();
    /** Copies a program to the clipboard. */
    void copy (const ProgramRecord& record);
    /** Makes the clipboard's program the current one (nothing while it is empty). */
    void paste();
    /** True once a program was copied. */
    bool isClipboardFilled() const noexcept { return clipboard != nullptr; }
    /** The clipboard's program, nullopt while it is empty. */
    std::optional<ProgramRecord> clipboardProgram() const;
    /** The name of the clipboard's program, empty while it is empty. */
    juce::String clipboardName() const;

    /** Lets the person choose a program file and makes its first program the current one. */
    void chooseAndLoad();
    /** Lets the person save the current program to a program file. */
    void saveToFile();
    /** Makes the record the current program. */
    void load (const ProgramRecord& record);
    /** Writes the current program back and posts a refresh, so that every display shows it again. */
    void showAgain();

    /** The current program's name without trailing spaces. */
    juce::String currentName() const;

private:
    MidiCntrState& controller;
    FileMan& files;
    std::unique_ptr<DSI_Program> clipboard;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CurrentProgramActions)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurrentProgramActions)
};
