#include "ProgramAudition.h"
#include "model/ProgramFiles.h"

ProgramAudition::ProgramAudition (MidiCntrState& c)
    : controller (c)
{
}

ProgramAudition::~ProgramAudition()
{
    releaseNote();
}

bool ProgramAudition::audition (const ProgramRecord& program)
{
    rememberEdited();
    releaseNote();

    // The edit-buffer dump replaces what the instrument plays without touching its banks.
    const bool sent = controller.getPorts().sendSysEx (ProgramFiles::programFileBytes (program));

    if (sent && testNote.enabled)
    {
        soundingNote = juce::jlimit (0, 127, testNote.note);
        controller.sendNoteOn (controller.getMidiChannel(), soundingNote, testNote.velocity);
        startTimer (juce::jmax (20, testNote.lengthMs));
    }

    return sent;
}

void ProgramAudition::rememberEdited()
{
    if (edited.has_value())
        return;

    auto& bank = controller.getProgramBank();
    const int entry = controller.presetIndex.load();
    edited = Edited { bank.currentData(), entry, bank.slotRecord (juce::jmax (0, entry)) };
}

void ProgramAudition::backToEdited()
{
    if (! edited.has_value())
        return;

    releaseNote();
    auto& bank = controller.getProgramBank();
    bank.storeSlot (juce::jmax (0, edited->presetIndex), edited->entry);
    controller.presetIndex = edited->presetIndex;
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::audition, edited->program));
    edited.reset();
}

void ProgramAudition::timerCallback()
{
    releaseNote();
}

void ProgramAudition::releaseNote()
{
    stopTimer();

    if (soundingNote >= 0)
        controller.sendNoteOff (controller.getMidiChannel(), soundingNote);

    soundingNote = -1;
}
