/*
 * Builds difference lists between two program records and shows one at a time as a DiffView
 * covering the owner. Each entry point picks the left and right records and their titles, then
 * calls show. Show compares them against the controller's table and replaces any list already
 * shown. A file comparison first waits for the person's file choice.
 */
#include "DifferenceLists.h"
#include "controls/LCD_Comp.h"
#include "device/MidiCntrState.h"
#include "library/FileMan.h"
#include "library/ProgramSummary.h"

DifferenceLists::DifferenceLists (MidiCntrState& c, FileMan& f, juce::Component& o)
    : controller (c), files (f), owner (o)
{
}

DifferenceLists::~DifferenceLists() = default;

//==============================================================================
juce::String DifferenceLists::slotTitle (int slot, const juce::String& what)
{
    // A flat slot number splits into bank (quotient) and program (remainder). Programs are shown
    // counting from 1, so remainder 4 reads as 5.
    const int bank = slot / MidiCntrState::numSlots, program = slot % MidiCntrState::numSlots;
    return LCD_Comp::bankLabel (bank) + " " + juce::String (program + 1) + " " + what;
}

int DifferenceLists::currentSlot() const noexcept
{
    // The inverse of slotTitle's split: bank times numSlots plus the program.
    return controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram();
}

void DifferenceLists::show (const ProgramRecord& left, const ProgramRecord& right,
                            const juce::String& leftTitle, const juce::String& rightTitle)
{
    // Assigning the new view destroys any previous one, and a JUCE component's destruction also
    // takes it off its parent.
    view = std::make_unique<DiffView> (ProgramDiff::compare (left, right, controller.getTable()), leftTitle, rightTitle);
    view->onClose = [this] { close(); };
    // Sized to the owner's whole area so the list covers it.
    view->setBounds (owner.getLocalBounds());
    owner.addAndMakeVisible (*view);
    // Brought in front of the owner's other children and given keyboard focus.
    view->toFront (true);
}

void DifferenceLists::close()
{
    view.reset();
}

//==============================================================================
void DifferenceLists::showEditedAgainstStored()
{
    // Left is the unsaved edit, right the copy stored in the same slot.
    const int slot = currentSlot();
    show (controller.currentProgramData(), controller.getBank (controller.getCurrentBank()).slotRecord (controller.getCurrentProgram()),
          slotTitle (slot, "Edited"), slotTitle (slot, "Stored"));
}

void DifferenceLists::showSlotAgainstStored (int slot)
{
    // A slot outside 0..maxSlot shows nothing.
    if (! juce::isPositiveAndNotGreaterThan (slot, MidiCntrState::maxSlot))
        return;

    const int bank = controller.getCurrentBank(), program = controller.getCurrentProgram();
    const auto& other = controller.getBank (slot / MidiCntrState::numSlots);
    // Here the left side is the stored current slot, not the edited program, and each title
    // carries its slot's stored name.
    show (controller.getBank (bank).slotRecord (program), other.slotRecord (slot % MidiCntrState::numSlots),
          slotTitle (currentSlot(), controller.getBank (bank).slotName (program)),
          slotTitle (slot, other.slotName (slot % MidiCntrState::numSlots)));
}

void DifferenceLists::showFileAgainstStored()
{
    // The weak reference drops the result if this object is gone before the person picks a file.
    files.chooseAndLoadProgram ([safe = juce::WeakReference<DifferenceLists> (this)] (const ProgramFiles::Read& read)
    {
        if (safe == nullptr)
            return;

        if (! read.ok() || read.programs.empty())
        {
            // A failed read or an empty file shows the reader's error, or a fallback text, and no
            // list.
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Differences",
                                                    read.error.isNotEmpty() ? read.error : "The file holds no program.");
            return;
        }

        auto& c = safe->controller;
        const auto& file = read.programs.front();
        // Only the file's first program is compared, on the left, against the stored current slot.
        safe->show (file, c.getBank (c.getCurrentBank()).slotRecord (c.getCurrentProgram()),
                    "File: " + ProgramSummary::of (file).name, slotTitle (safe->currentSlot(), "Stored"));
    });
}
