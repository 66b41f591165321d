/*
 * Records edits of the current program as juce UndoManager transactions, keeping known as its own
 * copy of the program so each step has its before value. Parameter edits become ParameterActions
 * that merge while the same index repeats; unlabelled bytes and whole programs become
 * ProgramActions. Gesture depth and the knob-turn timer decide whether an edit opens a transaction
 * or joins the current one. Undo and redo write known, then call the owner's appliers.
 */
#include "EditHistory.h"
#include "model/ProgramDiff.h"
#include "model/DSI_Program.h"

namespace
{
    // Turns of one knob on the instrument this close together form one step.
    constexpr juce::uint32 knobTurnMs = 600;
}

//==============================================================================
namespace
{
    /** A value changed from one state to another. The first perform finds the change made
        already (the edit happened before it was recorded); undo and redo set the states. */
    template <typename Value>
    class ChangeAction : public juce::UndoableAction
    {
    public:
        ChangeAction (const Value& from, const Value& to, bool done)
            : before (from), after (to), alreadyDone (done) {}

        bool perform() override
        {
            // std::exchange reads and clears the flag: the first perform leaves the already-made
            // change alone, and each later redo sets after.
            if (! std::exchange (alreadyDone, false))
                set (after);

            return true;
        }

        bool undo() override
        {
            set (before);
            return true;
        }

    protected:
        virtual void set (const Value&) = 0;

        const Value before, after;

    private:
        bool alreadyDone;
    };
}

/** One parameter from a value to another; turns of the same parameter coalesce. */
class EditHistory::ParameterAction : public ChangeAction<int>
{
public:
    ParameterAction (EditHistory& h, int i, int from, int to, bool done)
        : ChangeAction (from, to, done), history (h), index (i) {}

    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        // Merges a following edit of the same index into one action from this before to its after;
        // for example, 64->70 then 70->80 becomes 64->80. It is built not done, because the
        // manager skips its first perform and it must set its value on redo.
        if (auto* p = dynamic_cast<ParameterAction*> (next); p != nullptr && p->index == index)
            return new ParameterAction (history, index, before, p->after, false);

        return nullptr;
    }

    int getSizeInUnits() override { return 1; }

private:
    void set (const int& value) override
    {
        history.known[(size_t) index] = (juce::uint8) value;
        history.applyParameter (index, value);
    }

    EditHistory& history;
    const int index;
};

/** A whole program replaced by another. */
class EditHistory::ProgramAction : public ChangeAction<ProgramRecord>
{
public:
    ProgramAction (EditHistory& h, const ProgramRecord& from, const ProgramRecord& to)
        : ChangeAction (from, to, true), history (h) {}

    // A whole program counts as eight units in the manager's size accounting, where a parameter
    // step counts as one.
    int getSizeInUnits() override { return 8; }

private:
    void set (const ProgramRecord& record) override
    {
        history.known = record;
        history.applyProgram (record);
    }

    EditHistory& history;
};

//==============================================================================
EditHistory::EditHistory (const ParameterTable& t, ApplyParameter parameter, ApplyProgram program)
    : table (t), applyParameter (std::move (parameter)), applyProgram (std::move (program))
{
}

EditHistory::~EditHistory() = default;

void EditHistory::reset (const ProgramRecord& current, int slot)
{
    manager.clearUndoHistory();
    known = current;
    knownSlot = slot;
    gestureStepOpen = false;
    lastTurnIndex = -1;
}

void EditHistory::adopt (const ProgramRecord& current)
{
    known = current;
    lastTurnIndex = -1;
}

void EditHistory::beginGesture()
{
    // Only the outermost begin clears gestureStepOpen, so nested gestures share one step, which
    // the first recorded edit opens.
    if (gestureDepth++ == 0)
        gestureStepOpen = false;
}

void EditHistory::endGesture()
{
    // Clamped at zero so an unmatched end cannot drive the depth negative.
    gestureDepth = juce::jmax (0, gestureDepth - 1);
}

juce::String EditHistory::stepName (int index, int before, int after) const
{
    return ProgramDiff::parameterLabel (index, table) + " " + ProgramDiff::valueText (index, before, table)
         + " -> " + ProgramDiff::valueText (index, after, table);
}

void EditHistory::perform (juce::UndoableAction* action, const juce::String& name, bool newStep)
{
    if (newStep)
        manager.beginNewTransaction (name);

    manager.perform (action);
    // Renamed after performing so a merged step shows its latest text, for example "A LPF Freq 64
    // -> 80" rather than its first edit's name.
    manager.setCurrentTransactionName (name);
}

void EditHistory::recordParameter (int index, int before, int after)
{
    if (! juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters) || before == after)
        return;

    if (ProgramDiff::parameterLabel (index, table).isEmpty())
    {
        recordUnnamed (index, after);
        return;
    }

    // Outside a gesture every edit is a new step; inside one, only the first edit opens a step and
    // later ones join it.
    const bool newStep = gestureDepth == 0 || ! gestureStepOpen;
    gestureStepOpen = gestureDepth > 0;
    // Any other edit ends a knob turn, so the next turn starts a new step.
    lastTurnIndex = -1;

    if (newStep)
    {
        firstIndex = index;
        firstBefore = before;
    }

    known[(size_t) index] = (juce::uint8) after;
    // The step keeps the name of the gesture's first parameter, from that parameter's value before
    // the gesture; edits of other parameters leave that name as it is.
    const auto name = index == firstIndex ? stepName (index, firstBefore, after) : manager.getCurrentTransactionName();
    perform (new ParameterAction (*this, index, before, after, true), name, newStep);
}

void EditHistory::recordTurn (int index, int before, int after, juce::uint32 now)
{
    if (! juce::isPositiveAndBelow (index, ParameterTable::numProgramParameters) || before == after)
        return;

    if (ProgramDiff::parameterLabel (index, table).isEmpty())
    {
        recordUnnamed (index, after);
        return;
    }

    // A turn joins the previous step only for the same knob within 600 ms, with a step to undo and
    // nothing to redo, so a turn after an undo starts afresh. Unsigned subtraction keeps the gap
    // right across a counter wraparound.
    const bool sameTurn = index == lastTurnIndex && now - lastTurnMs < knobTurnMs && manager.canUndo() && ! manager.canRedo();

    if (! sameTurn)
    {
        firstIndex = index;
        firstBefore = before;
    }

    known[(size_t) index] = (juce::uint8) after;
    perform (new ParameterAction (*this, index, before, after, true), stepName (index, firstBefore, after), ! sameTurn);
    lastTurnIndex = index;
    lastTurnMs = now;
}

void EditHistory::recordProgram (const ProgramRecord& after)
{
    // No step is recorded when the program is unchanged.
    if (after == known)
        return;

    const auto before = known;
    known = after;
    lastTurnIndex = -1;
    // Filled only to read the program name for the step's label.
    DSI_Program program;
    program.setData (after.data(), after.size());
    perform (new ProgramAction (*this, before, after), "Program \"" + program.nameText().trimEnd() + "\"", true);
}

void EditHistory::recordUnnamed (int index, int after)
{
    // A byte no parameter names (the category, for one) is a change of the program.
    auto changed = known;
    changed[(size_t) index] = (juce::uint8) after;
    recordProgram (changed);
}

void EditHistory::adoptValue (int index, int value)
{
    if (juce::isPositiveAndBelow (index, ProgramFormat::recordSize))
        known[(size_t) index] = (juce::uint8) value;
}

//==============================================================================
bool EditHistory::canUndo() const  { return manager.canUndo(); }
bool EditHistory::canRedo() const  { return manager.canRedo(); }
int EditHistory::getNumSteps() const { return manager.getUndoDescriptions().size(); }

bool EditHistory::undo()
{
    // An undo or redo ends a knob turn, so the next turn cannot merge into a restored step.
    lastTurnIndex = -1;
    return manager.undo();
}

bool EditHistory::redo()
{
    lastTurnIndex = -1;
    return manager.redo();
}

juce::String EditHistory::undoText() const
{
    return canUndo() ? "Undo " + manager.getUndoDescription() : juce::String ("Undo");
}

juce::String EditHistory::redoText() const
{
    return canRedo() ? "Redo " + manager.getRedoDescription() : juce::String ("Redo");
}
