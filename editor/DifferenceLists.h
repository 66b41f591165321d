#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/DiffView.h"
#include "model/ProgramPacking.h"

class FileMan;
class MidiCntrState;

//==============================================================================
/**
    The difference lists over the editor: how the edited program differs from
    the one stored in its slot, how another slot or the first program of a
    file differs from the stored one. One list at a time covers its owner
    until the person closes it. Message thread only.
*/
class DifferenceLists
{
public:
    /** Lists that cover the owner. */
    DifferenceLists (MidiCntrState& controller, FileMan& files, juce::Component& owner);
    ~DifferenceLists();

    /** Shows how two programs differ (replacing a list already shown). */
    void show (const ProgramRecord& left, const ProgramRecord& right,
               const juce::String& leftTitle, const juce::String& rightTitle);
    /** Closes the list. */
    void close();
    /** The list while it is shown, else nullptr. */
    DiffView* getView() const noexcept { return view.get(); }

    /** How the edited program differs from the one stored in its slot. */
    void showEditedAgainstStored();
    /** How the program stored in another slot (0..791) differs from the current slot's. */
    void showSlotAgainstStored (int slot);
    /** How the first program of a file the person chooses differs from the current slot's. */
    void showFileAgainstStored();

    /** "U1 5 Stored": a slot (0..791) and what it holds. */
    static juce::String slotTitle (int slot, const juce::String& what);

private:
    int currentSlot() const noexcept;

    MidiCntrState& controller;
    FileMan& files;
    juce::Component& owner;
    std::unique_ptr<DiffView> view;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DifferenceLists)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DifferenceLists)
};
