#include "Audition.h"
#include "device/MidiCntrState.h"

Audition::Audition (MidiCntrState& c) : controller (c)
{
}

void Audition::audition (int bank, int slot)
{
    if (! juce::isPositiveAndBelow (bank, MidiCntrState::numBanks) || ! juce::isPositiveAndBelow (slot, MidiCntrState::numSlots))
        return;

    if (! kept.has_value())
        kept = controller.currentProgramData();

    const auto record = controller.getBank (bank).slotRecord (slot);
    last = bank * MidiCntrState::numSlots + slot;

    // The editor shows what the instrument plays (an edit-buffer dump); the location is not touched.
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::audition, record));

    // A note still sounding from the last audition ends after the new dump, so the
    // release belongs to the program that was heard.
    player.release();

    if (settings.testNote)
        player.play (settings.note, settings.velocity, settings.lengthMs);

    if (onStateChange != nullptr)
        onStateChange();
}

void Audition::goBack()
{
    if (! kept.has_value())
        return;

    player.release();
    const auto record = *kept;
    kept.reset();
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::audition, record));

    if (onStateChange != nullptr)
        onStateChange();
}

void Audition::forget()
{
    if (! kept.has_value())
        return;

    kept.reset();

    if (onStateChange != nullptr)
        onStateChange();
}
