/*
 * Moves the controller's preset bank and current program into and out of state chunks. Saving
 * reads the bank and current program before it may store into an entry. Restoring loads the
 * entries, then presetIndex, then the program, so the program lands on the restored bank. Every
 * path needing an entry goes through chosenEntry, and every restored program goes through
 * makeCurrent.
 */
#include "PresetBankState.h"

namespace
{
    // Writes the clamp back into the controller, so a never-chosen controller keeps entry 0 from
    // then on; an index of 5 is returned unchanged.
    int chosenEntry (MidiCntrState& controller)
    {
        if (controller.presetIndex < 0)
            controller.presetIndex = 0;

        return controller.presetIndex;
    }

    void makeCurrent (MidiCntrState& controller, const ProgramRecord& program)
    {
        // Compared before applying, because afterwards the current program equals program; a
        // recall is asked for only when the content really differed.
        const bool changed = controller.currentProgramData() != program;
        controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, program));

        if (changed)
            controller.recallCurrentProgram();
    }
}

//==============================================================================
juce::MemoryBlock PresetBankState::saveFull (MidiCntrState& controller)
{
    auto& bank = controller.getProgramBank();
    const auto entries = bank.allSlotData();
    const auto current = bank.currentData();

    // Tested before chosenEntry below turns -1 into 0; entries were copied above, so the chunk
    // holds the bank from before this store.
    if (controller.presetIndex == -1)
        bank.storeSlot (0, current);

    return StateChunk::writeFull (entries, current, chosenEntry (controller));
}

bool PresetBankState::restoreFull (MidiCntrState& controller, const void* data, size_t size)
{
    const auto state = StateChunk::readFull (data, size);

    if (! state.has_value())
        return false;

    controller.getProgramBank().setAllSlotData (state->entries.getData(), state->entries.getSize());

    if (state->presetIndex.has_value() && *state->presetIndex < ProgramFormat::numSlots)
        controller.presetIndex = *state->presetIndex;

    if (state->program.has_value())
        makeCurrent (controller, *state->program);

    return true;
}

juce::MemoryBlock PresetBankState::saveProgram (MidiCntrState& controller)
{
    auto& bank = controller.getProgramBank();
    const auto current = bank.currentData();
    bank.storeSlot (chosenEntry (controller), current);
    return StateChunk::writeProgram (current);
}

bool PresetBankState::restoreProgram (MidiCntrState& controller, const void* data, size_t size)
{
    const auto program = StateChunk::readProgram (data, size);

    if (! program.has_value())
        return false;

    controller.getProgramBank().storeSlot (chosenEntry (controller), *program);
    makeCurrent (controller, *program);
    return true;
}

void PresetBankState::applyProgram (MidiCntrState& controller, const ProgramRecord& program)
{
    controller.getProgramBank().storeSlot (chosenEntry (controller), program);
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, program));
}
