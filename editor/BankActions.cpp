/*
 * Turns the bank view's grid reports and menu choices into calls on the controller, the transfer
 * controller, the audition and the file manager. A plain click is held in pendingSlot, and a timer
 * runs it shortly after the double-click time; an audition drops it and a menu command runs it
 * first. Each pop-up reports back through a weak reference, so a result that arrives after this
 * object is gone is dropped. The handle functions recheck their input because they are also called
 * directly.
 */
#include "BankActions.h"
#include "Audition.h"
#include "BankComp.h"
#include "EditorMenus.h"
#include "Menus.h"
#include "TransferCont.h"
#include "device/MidiCntrState.h"
#include "library/FileMan.h"
#include "model/DSI_Program.h"

namespace
{
    // No item id is 0, so a result of 0 matches no case and is ignored.
    enum SlotItem { copySlotItem = 1, pasteSlotItem = 2, saveSlotItem = 3, loadSlotItem = 4 };
    // The factory submenu uses initialiseItem + n for user bank n = 1..4, giving 100..103, so
    // subtracting firstFactoryItem yields the bank index 0..3.
    enum UtilityItem { initialiseItem = 99, firstFactoryItem = 100 };
    // Receive items are 1..8 and transmit items 100..107, one per bank in bankNames order, so they
    // never collide with each other or with the four whole-set items.
    enum TransferItem { firstReceiveItem = 1, firstTransmitItem = 100, receiveUserItem = 200, receiveFactoryItem = 250,
                        transmitUserItem = 300, transmitFactoryItem = 350 };
    enum BankFileItem { firstLoadBankItem = 100, firstSaveBankItem = 200 };

    constexpr int numUserBanks = 4;

    // Indexed by bank number: 0..3 are the user banks, 4..7 the factory banks.
    const char* const bankNames[] = { "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                                      "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4" };

    void refused (const juce::String& title, const juce::String& reason)
    {
        // Asynchronous, so it can be raised from inside a file-chooser callback without blocking.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, reason);
    }
}

BankActions::BankActions (MidiCntrState& c, BankComp& v, TransferCont& t, Audition& a, FileMan& f)
    : controller (c), view (v), transfers (t), auditions (a), files (f)
{
}

BankActions::~BankActions()
{
    // A selection still waiting for its timer is dropped rather than run.
    stopTimer();
}

//==============================================================================
void BankActions::gridCommand (StsGrid& grid)
{
    const int bank = grid.getSelectedBank(), slot = grid.getSelectedSlot();

    switch (grid.getCommand())
    {
        case StsGrid::selectCommand:
            // Wait for a second click: a double-click auditions and must not select first.
            pendingSlot = bank * MidiCntrState::numSlots + slot;
            // 20 ms past the system double-click time, so the second click of a double-click is
            // handled before the timer fires.
            startTimer (juce::MouseEvent::getDoubleClickTimeout() + 20);
            break;

        case StsGrid::categoryCommand:
            // A waiting selection is applied first, so the menu acts on the program that was
            // clicked.
            selectPendingNow();
            if (showCategoryMenu != nullptr)
                showCategoryMenu (EditorMenus::bankSlotCategory, bank, slot);
            break;

        case StsGrid::slotMenuCommand:
            selectPendingNow();
            showSlotMenu (bank, slot);
            break;

        default:
            break;
    }
}

void BankActions::timerCallback()
{
    selectPendingNow();
}

void BankActions::selectPendingNow()
{
    // juce::Timer repeats, so it is stopped whether this runs from the timer or is called
    // directly.
    stopTimer();

    if (pendingSlot < 0)
        return;

    // pendingSlot is cleared before select runs, so a second call in the meantime finds nothing to
    // do.
    const int slot = std::exchange (pendingSlot, -1);
    select (slot / MidiCntrState::numSlots, slot % MidiCntrState::numSlots);
}

void BankActions::select (int bank, int slot)
{
    // A program chosen on purpose ends the auditions: it is the program now.
    auditions.forget();
    controller.setCurrentBank (bank);
    controller.setCurrentProgramNumber (slot);

    // With loaded data in use, the record the controller holds for that slot is passed to
    // storeProgram; otherwise only a program-number edit is applied, with bank and slot combined
    // as bank × numSlots + slot.
    if (controller.useLoadedData)
        controller.storeProgram (false, bank, slot, controller.getBank (bank).slotRecord (slot));
    else
        controller.applyEdit ({ ProgramEdit::Origin::editor, ParameterTable::programNumberIndex, bank * MidiCntrState::numSlots + slot });
}

void BankActions::audition (int bank, int slot)
{
    // Stopping the timer and clearing pendingSlot keeps the first click of a double-click from
    // selecting the program.
    stopTimer();
    pendingSlot = -1;
    auditions.audition (bank, slot);
}

void BankActions::bankChosen (int bank)
{
    controller.setCurrentBank (bank);
    // The current program number is kept and combined with the new bank, e.g. program 7 in bank 3
    // gives 3 × numSlots + 7.
    controller.applyEdit ({ ProgramEdit::Origin::editor, ParameterTable::programNumberIndex,
                            bank * MidiCntrState::numSlots + controller.getCurrentProgram() });
    redrawGrid();
}

void BankActions::redrawGrid()
{
    view.getGrid().repaint();
}

//==============================================================================
juce::PopupMenu BankActions::buildSlotMenu (int bank, int slot) const
{
    const auto name = controller.getBank (bank).slotName (slot);
    // An unset clipboard callback counts as an empty clipboard.
    const auto copied = clipboardProgram != nullptr ? clipboardProgram() : std::nullopt;

    juce::PopupMenu menu;
    menu.addItem (copySlotItem, "Copy Program: " + name);

    if (copied.has_value())
    {
        DSI_Program program;
        // The copied record is loaded into a DSI_Program only to read its name, with trailing
        // spaces trimmed.
        program.setData (copied->data(), copied->size());
        menu.addItem (pasteSlotItem, "Paste " + program.nameText().trimEnd());
    }
    else
    {
        // Shown but disabled, so the menu has the same items whether or not something was copied.
        menu.addItem (pasteSlotItem, "Paste ", false);
    }

    menu.addSeparator();
    menu.addItem (saveSlotItem, "Save " + name);
    menu.addItem (loadSlotItem, "Load Program ");
    return menu;
}

void BankActions::showSlotMenu (int bank, int slot)
{
    // bank and slot are captured by value, so the choice acts on the slot the menu was opened for,
    // even if the selection changes meanwhile.
    Menus::show (buildSlotMenu (bank, slot), nullptr, [weak = juce::WeakReference<BankActions> (this), bank, slot] (int result)
    {
        if (auto* self = weak.get())
            self->handleSlotMenu (bank, slot, result);
    });
}

void BankActions::handleSlotMenu (int bank, int slot, int result)
{
    if (! juce::isPositiveAndBelow (bank, MidiCntrState::numBanks) || ! juce::isPositiveAndBelow (slot, MidiCntrState::numSlots))
        return;

    switch (result)
    {
        case copySlotItem:
            if (copyToClipboard != nullptr)
                copyToClipboard (controller.getBank (bank).slotRecord (slot));
            break;

        case pasteSlotItem:
            if (const auto copied = clipboardProgram != nullptr ? clipboardProgram() : std::nullopt)
                controller.storeProgram (true, bank, slot, *copied);
            break;

        case saveSlotItem:
        {
            const auto record = controller.getBank (bank).slotRecord (slot);
            DSI_Program program;
            program.setData (record.data(), record.size());
            // The slot's record is repacked as an edit-buffer program and saved under the slot's
            // name.
            files.saveProgramFile (program.packEditBuffer(), controller.getBank (bank).slotName (slot), {});
            break;
        }

        case loadSlotItem:
            // The chooser answers later, so the target bank and slot travel in the callback. Only
            // the first program of the file is stored; a failed or empty read shows the reader's
            // error, or a generic text when there is none.
            files.chooseAndLoadProgram ([weak = juce::WeakReference<BankActions> (this), bank, slot] (const ProgramFiles::Read& read)
            {
                auto* self = weak.get();

                if (self == nullptr)
                    return;

                if (read.ok() && ! read.programs.empty())
                    self->controller.storeProgram (true, bank, slot, read.programs.front());
                else
                    refused ("Load Program", read.error.isNotEmpty() ? read.error : "The file holds no program.");
            });
            break;

        default:
            break;
    }
}

//==============================================================================
juce::PopupMenu BankActions::buildBankUtilityMenu() const
{
    juce::PopupMenu factory;

    for (int n = 1; n <= numUserBanks; ++n)
        factory.addItem (initialiseItem + n, "User Bank " + juce::String (n));

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Factory Presets to", factory);

    // Initialising is offered only while the current bank is a user bank (0..3).
    if (const int bank = controller.getCurrentBank(); bank < numUserBanks)
    {
        menu.addSeparator();
        menu.addItem (initialiseItem, "Initialize User Program Bank " + juce::String (bank + 1));
    }

    return menu;
}

void BankActions::showBankUtilityMenu (juce::Component* at)
{
    // The utility works on banks: a category list has none.
    if (view.getGrid().getContentMode() == StsGrid::categoryMode)
        return;

    Menus::show (buildBankUtilityMenu(), at, [weak = juce::WeakReference<BankActions> (this)] (int result)
    {
        if (auto* self = weak.get())
            self->handleBankUtilityMenu (result);
    });
}

void BankActions::handleBankUtilityMenu (int result)
{
    // Item 101, for example, loads the factory programs into user bank index 1, the second user
    // bank.
    if (result >= firstFactoryItem && result < firstFactoryItem + numUserBanks)
        controller.loadFactoryIntoUserBank (result - firstFactoryItem);
    else if (result == initialiseItem && controller.getCurrentBank() < numUserBanks)
        controller.initialiseUserBank (controller.getCurrentBank());
    else
        return;

    redrawGrid();
}

//==============================================================================
juce::PopupMenu BankActions::buildTransferMenu() const
{
    juce::PopupMenu receive, transmit;

    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        receive.addItem (firstReceiveItem + b, bankNames[b]);
        transmit.addItem (firstTransmitItem + b, bankNames[b]);
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (receiveUserItem, "Receive All User Banks");
    menu.addItem (receiveFactoryItem, "Receive All Factory Banks");
    menu.addSeparator();
    // The current bank is clamped to 0..7 before indexing bankNames.
    menu.addSubMenu ("Transmit Program " + juce::String (bankNames[juce::jlimit (0, 7, controller.getCurrentBank())]) + " to:", transmit);
    menu.addItem (transmitUserItem, "Transmit All User Banks");
    menu.addItem (transmitFactoryItem, "Transmit All Factory Banks");
    return menu;
}

void BankActions::showTransferMenu (juce::Component* at)
{
    Menus::show (buildTransferMenu(), at, [weak = juce::WeakReference<BankActions> (this)] (int result)
    {
        if (auto* self = weak.get())
            self->handleTransferMenu (result);
    });
}

void BankActions::handleTransferMenu (int result)
{
    // Only transmits use the check-after-sending option; receives always pass false.
    const bool check = view.isCheckAfterSendingOn();

    if (result >= firstReceiveItem && result < firstReceiveItem + MidiCntrState::numBanks)
        transfers.start (MidiCntrState::singleBank, result - firstReceiveItem, false);
    else if (result >= firstTransmitItem && result < firstTransmitItem + MidiCntrState::numBanks)
        transfers.start (MidiCntrState::transmitBank, result - firstTransmitItem, check);
    else if (result == receiveUserItem)
        transfers.start (MidiCntrState::allUserBanks, 0, false);
    else if (result == receiveFactoryItem)
        transfers.start (MidiCntrState::allFactoryBanks, 4, false);
    else if (result == transmitUserItem)
        transfers.start (MidiCntrState::transmitUserBanks, 0, check);
    else if (result == transmitFactoryItem)
        transfers.start (MidiCntrState::transmitFactoryBanks, 4, check);
}

//==============================================================================
juce::PopupMenu BankActions::buildBankFileMenu() const
{
    juce::PopupMenu load, save;

    // Only the four user banks can be loaded from or saved to a file; load items are 100..103 and
    // save items 200..203.
    for (int b = 0; b < numUserBanks; ++b)
    {
        load.addItem (firstLoadBankItem + b, "U" + juce::String (b + 1));
        save.addItem (firstSaveBankItem + b, "U" + juce::String (b + 1));
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Program Bank To Bank ", load);
    menu.addSeparator();
    menu.addSubMenu ("Save Program Bank ", save);
    return menu;
}

void BankActions::showBankFileMenu (juce::Component* at)
{
    Menus::show (buildBankFileMenu(), at, [weak = juce::WeakReference<BankActions> (this)] (int result)
    {
        if (auto* self = weak.get())
            self->handleBankFileMenu (result);
    });
}

void BankActions::handleBankFileMenu (int result)
{
    if (result >= firstLoadBankItem && result < firstLoadBankItem + numUserBanks)
    {
        const int bank = result - firstLoadBankItem;
        files.chooseAndLoadBank ([weak = juce::WeakReference<BankActions> (this), bank] (const ProgramFiles::Read& read)
        {
            auto* self = weak.get();

            if (self == nullptr)
                return;

            if (read.ok() && ! read.programs.empty())
            {
                // The programs read replace the chosen user bank, and the grid is redrawn to show
                // them.
                self->controller.loadUserBank (bank, read.programs);
                self->redrawGrid();
            }
            else
            {
                refused ("Load Program Bank", read.error.isNotEmpty() ? read.error : "The file holds no program.");
            }
        });
    }
    else if (result >= firstSaveBankItem && result < firstSaveBankItem + numUserBanks)
    {
        const int bank = result - firstSaveBankItem;
        // The file is named from the bank's entry in bankNames, e.g. User Bank 3 for item 202.
        files.saveBankFile (controller.getBank (bank), bank, bankNames[bank], {});
    }
}
