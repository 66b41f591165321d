#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "Audition.h"
#include "BankActions.h"
#include "BankComp.h"
#include "TransferCont.h"

class CurrentProgramActions;
class FileMan;
class MidiCntrState;

//==============================================================================
/**
    The bank view's presenter: it owns the bank view, what the view does, the
    auditions and the bank transfers, and wires the view's buttons and grid to
    them (receive and transmit, bank files, factory programs, the clipboard,
    programs dropped on a slot). The owner places the view and shows or hides
    it. Message thread only.
*/
class BankViewPresenter
{
public:
    /** A bank view (hidden) and its transfers' progress box, both over the owner. */
    BankViewPresenter (MidiCntrState&, juce::Component& owner, FileMan&, CurrentProgramActions& clipboard);
    ~BankViewPresenter();

    /** The view's "OK" asks the owner to hide it. */
    std::function<void()> onClose;
    /** The category menu for a target (86 the grid, 88 a slot) and the slot it concerns. */
    std::function<void (int target, int bank, int slot)> showCategoryMenu;

    /** Starts a bank transfer with a progress box over the owner: receptions (0, 777, 778)
        and transmissions (100, 887, 888, checked afterwards when the view asks for it). */
    void startTransfer (int operation, int bank);

    /** The bank view. */
    BankComp& getView() noexcept { return view; }
    /** What the bank view does. */
    BankActions& getActions() noexcept { return actions; }
    /** The auditions. */
    Audition& getAudition() noexcept { return audition; }
    /** The bank transfers. */
    TransferCont& getTransfers() noexcept { return transfers; }

private:
    void connectView();

    MidiCntrState& controller;
    CurrentProgramActions& clipboard;
    Audition audition;
    TransferCont transfers;
    BankComp view;
    BankActions actions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankViewPresenter)
};
