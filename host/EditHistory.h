#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>

#include "model/ParameterTable.h"
#include "model/ProgramPacking.h"

//==============================================================================
/**
    The undo history of the current program (message thread only).

    Every step is one edit a person made: a knob or envelope drag, a menu
    choice or click, a program pasted, loaded, recalled or received, or a knob
    turned on the instrument. The processor's edit entry hands it every change
    of the current program (on the message thread, in the order they were
    made): a step, or a change it only takes note of (host automation, undo,
    compare). Selecting another program starts a new history.

    Undo and redo hand the values back to the owner's appliers, which take the
    edit entry, so the instrument and the host follow.
*/
class EditHistory
{
public:
    using ApplyParameter = std::function<void (int index, int value)>;
    using ApplyProgram = std::function<void (const ProgramRecord&)>;

    /** A history whose undo and redo go through the given appliers. */
    EditHistory (const ParameterTable&, ApplyParameter, ApplyProgram);
    ~EditHistory();

    //==============================================================================
    /** Starts a fresh history at this program and slot. */
    void reset (const ProgramRecord& current, int slot);

    /** The edits recorded until endGesture form one step. */
    void beginGesture();
    /** Ends the step of the current gesture. */
    void endGesture();

    /** An edit of one parameter (a step of its own unless a gesture is open). */
    void recordParameter (int index, int before, int after);

    /** A knob turned on the instrument at the given millisecond counter: turns of one knob in
        quick succession form one step. */
    void recordTurn (int index, int before, int after, juce::uint32 timeMs);

    /** A whole program replacing the known one: one step (none when nothing changed). */
    void recordProgram (const ProgramRecord& after);

    /** Takes the program as it is without recording (a compared program shown, for one). */
    void adopt (const ProgramRecord& current);

    /** Takes one value as it is without recording (host automation, for one). */
    void adoptValue (int index, int value);

    /** The slot the history belongs to. */
    int getSlot() const noexcept { return knownSlot; }

    //==============================================================================
    bool canUndo() const;
    bool canRedo() const;
    /** Undoes the last step; false when there is none. */
    bool undo();
    /** Redoes the last undone step; false when there is none. */
    bool redo();

    /** "Undo A LPF Freq 64 -> 80", or "Undo" when there is nothing to undo. */
    juce::String undoText() const;
    /** "Redo A LPF Freq 64 -> 80", or "Redo" when there is nothing to redo. */
    juce::String redoText() const;

    /** The program as the history last saw it. */
    const ProgramRecord& getKnown() const noexcept { return known; }

    /** The number of steps that can be undone. */
    int getNumSteps() const;

private:
    class ParameterAction;
    class ProgramAction;

    void perform (juce::UndoableAction*, const juce::String& name, bool newStep);
    juce::String stepName (int index, int before, int after) const;
    void recordUnnamed (int index, int after);

    const ParameterTable& table;
    ApplyParameter applyParameter;
    ApplyProgram applyProgram;
    juce::UndoManager manager { 0, 1000 };

    ProgramRecord known {};
    int knownSlot = -1;
    int gestureDepth = 0;
    bool gestureStepOpen = false;
    int lastTurnIndex = -1;
    juce::uint32 lastTurnMs = 0;
    int firstBefore = -1, firstIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
