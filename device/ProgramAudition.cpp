/*
 * Tries programs in the instrument's edit buffer while keeping a single way back. rememberEdited
 * takes one snapshot of the current program, presetIndex and that entry, and backToEdited restores
 * all three and drops the snapshot.
 */
#include "ProgramAudition.h"
#include "model/ProgramFiles.h"

ProgramAudition::ProgramAudition (MidiCntrState& c)
    : controller (c)
{
}

bool ProgramAudition::audition (const ProgramRecord& program)
{
    rememberEdited();
    player.release();

    // The edit-buffer dump replaces what the instrument plays without touching its banks.
    const bool sent = controller.getPorts().sendSysEx (ProgramFiles::programFileBytes (program));

    if (sent && testNote.enabled)
        player.play (testNote.note, testNote.velocity, testNote.lengthMs);

    return sent;
}

void ProgramAudition::rememberEdited()
{
    if (edited.has_value())
        return;

    auto& bank = controller.getProgramBank();
    const int entry = controller.presetIndex.load();
    // jmax keeps a presetIndex of -1 from reading a slot, while -1 itself is kept so backToEdited
    // can put it back.
    edited = Edited { bank.currentData(), entry, bank.slotRecord (juce::jmax (0, entry)) };
}

void ProgramAudition::backToEdited()
{
    if (! edited.has_value())
        return;

    player.release();
    auto& bank = controller.getProgramBank();
    bank.storeSlot (juce::jmax (0, edited->presetIndex), edited->entry);
    controller.presetIndex = edited->presetIndex;
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::audition, edited->program));
    edited.reset();
}
