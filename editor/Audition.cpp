#include "Audition.h"
#include "device/MidiCntrState.h"

Audition::Audition (MidiCntrState& c) : controller (c)
{
}

Audition::~Audition()
{
    stopNote();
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
    stopNote();

    if (settings.testNote)
    {
        soundingNote = juce::jlimit (0, 127, settings.note);
        controller.sendNoteOn (controller.getMidiChannel(), soundingNote, settings.velocity);
        startTimer (juce::jmax (10, settings.lengthMs));
    }

    if (onStateChange != nullptr)
        onStateChange();
}

void Audition::goBack()
{
    if (! kept.has_value())
        return;

    stopNote();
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

void Audition::timerCallback()
{
    stopNote();
}

void Audition::stopNote()
{
    stopTimer();

    if (soundingNote >= 0)
        controller.sendNoteOff (controller.getMidiChannel(), soundingNote);

    soundingNote = -1;
}
