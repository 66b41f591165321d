#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>
#include "model/ProgramPacking.h"

class Audition;
class BankComp;
class FileMan;
class MidiCntrState;
class StsGrid;
class TransferCont;

//==============================================================================
/**
    What the bank view does: the grid's commands (select, audition, the slot
    and category menus), and the menus of its buttons: the slot menu, the
    bank utility (factory programs into a user bank, initialise a user bank),
    the transfer menu (receive and transmit banks) and the bank file menu.

    A click on a slot selects that program once the double-click time has
    passed without a second click: a double-click auditions instead, and must
    not have changed the instrument's program first.

    Every menu has a build, a show and a handle function; tests call the
    handle functions as the pop-ups do. Message thread only.
*/
class BankActions : private juce::Timer
{
public:
    /** The editor's clipboard: copy a program into it, and the program it holds (nullopt when empty). */
    std::function<void (const ProgramRecord&)> copyToClipboard;
    std::function<std::optional<ProgramRecord>()> clipboardProgram;
    /** The editor's category menu for a target (86 the grid, 88 a slot). */
    std::function<void (int target, int bank, int slot)> showCategoryMenu;

    BankActions (MidiCntrState& controller, BankComp& view, TransferCont& transfers, Audition& audition, FileMan& files);
    ~BankActions() override;

    /** A report of the grid ('[' select, 'X' category menu, 'Z' slot menu). */
    void gridCommand (StsGrid& grid);

    /** A bank button: the bank becomes the current bank and is selected on the instrument. */
    void bankChosen (int bank);

    /** Runs a click's selection now, if one is waiting for the double-click time. */
    void selectPendingNow();
    /** True while a click's selection waits. */
    bool isSelectionPending() const noexcept { return pendingSlot >= 0; }

    /** Auditions a slot (a waiting selection is dropped). */
    void audition (int bank, int slot);

    //==============================================================================
    juce::PopupMenu buildSlotMenu (int bank, int slot) const;
    void showSlotMenu (int bank, int slot);
    void handleSlotMenu (int bank, int slot, int result);

    juce::PopupMenu buildBankUtilityMenu() const;
    void showBankUtilityMenu (juce::Component* at);
    void handleBankUtilityMenu (int result);

    juce::PopupMenu buildTransferMenu() const;
    void showTransferMenu (juce::Component* at);
    void handleTransferMenu (int result);

    juce::PopupMenu buildBankFileMenu() const;
    void showBankFileMenu (juce::Component* at);
    void handleBankFileMenu (int result);

private:
    void timerCallback() override;
    void select (int bank, int slot);
    void redrawGrid();

    MidiCntrState& controller;
    BankComp& view;
    TransferCont& transfers;
    Audition& auditions;
    FileMan& files;
    int pendingSlot = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BankActions)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankActions)
};
