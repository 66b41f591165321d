/*
 * Builds, pops up and carries out the editor's menus. Each show function builds a fresh menu from
 * the controller's current state and passes it through showThen (or a lambda for categories) to
 * the matching handle function. The handler decodes the item id and calls the processor,
 * controller, panel, bank view, program actions or difference lists. Item ids sit in separate
 * numeric ranges, and no item uses 0, so a dismissed menu does nothing in every handler.
 */
#include "EditorMenus.h"
#include "BankComp.h"
#include "CurrentProgramActions.h"
#include "DifferenceLists.h"
#include "EditorPanel.h"
#include "Menus.h"
#include "WriteSnd.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    // Ids are grouped by range: single items below 100, voice-parameter pages 101..109, and slot
    // differences from 10000 upwards as 10000 + bank × numSlots + slot.
    enum EditItem { copyItem = 1, pasteItem = 2, storedDifferencesItem = 3, fileDifferencesItem = 4, undoItem = 5, redoItem = 6,
                    firstPageItem = 101, lastPageItem = 109, firstSlotDifferencesItem = 10000 };
    enum FileItem { loadProgramItem = 1, saveProgramItem = 2, aboutItem = 3 };
    enum SendItem { sendCurrentItem = 1, sendPresetItem = 2 };
    // Program-menu ids: bank b is 100000 + b, program p of the current bank is 1000 + p.
    constexpr int firstBankItem = 100000, firstProgramItem = 1000;
    constexpr int numUserBanks = 4;

    /** The EDIT menu's "Voice Parameters" entries and the pages they select. */
    struct PageItem { const char* text; int page; };
    // Entry i gets id firstPageItem + i; its page field, not its position, is what handleEditMenu
    // selects, so two entries can lead to the same page.
    const PageItem pageItems[] = {
        { "OSCILLATORS            [1] ", 1 }, { "CHARACTER                [2] ", 2 },
        { "VCA / LPF / HPF           [3] ", 3 }, { "HPF / FEEDBACK           [4] ", 4 },
        { "VCA                           [5] ", 3 }, { "FEEDBACK  / DELAY      [6] ", 5 },
        { "LFO                            [7] ", 7 }, { "MODS                        [8] ", 10 },
        { "ARP / SLIDERS            [9] ", 11 }
    };
}

EditorMenus::EditorMenus (TonvexAudioProcessor& p, EditorPanel& ep, BankComp& bc, CurrentProgramActions& cp, DifferenceLists& dl)
    : processor (p), controller (p.getController()), panel (ep), bankView (bc), program (cp), differences (dl)
{
}

EditorMenus::~EditorMenus() = default;

juce::Component* EditorMenus::functionButton (int id) const
{
    return panel.getAppBar().getFunctionButton (id);
}

//==============================================================================
juce::PopupMenu EditorMenus::buildEditMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + program.currentName());
    menu.addItem (pasteItem, "Paste " + program.clipboardName(), program.isClipboardFilled());
    menu.addSeparator();

    auto& history = processor.getHistory();
    menu.addItem (undoItem, history.undoText(), history.canUndo());
    menu.addItem (redoItem, history.redoText(), history.canRedo());
    menu.addSeparator();

    juce::PopupMenu pages;
    for (int i = 0; i < (int) std::size (pageItems); ++i)
        pages.addItem (firstPageItem + i, pageItems[i].text);

    menu.addSubMenu ("Voice Parameters ", pages);
    menu.addSeparator();

    // Flat number of the stored program: bank 2, program 5 gives 2 × numSlots + 5, the same
    // numbering the slot ids below use.
    const int stored = controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram();
    menu.addItem (storedDifferencesItem, "Differences: Edited vs " + DifferenceLists::slotTitle (stored, "Stored"));

    juce::PopupMenu slots;

    // One submenu per bank; slots are labelled from 1 while the id keeps the 0-based slot.
    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        juce::PopupMenu bankMenu;
        const auto& bank = controller.getBank (b);

        for (int p = 0; p < MidiCntrState::numSlots; ++p)
            bankMenu.addItem (firstSlotDifferencesItem + b * MidiCntrState::numSlots + p,
                              juce::String (p + 1) + " " + bank.slotName (p));

        slots.addSubMenu (bank.getName(), bankMenu);
    }

    menu.addSubMenu ("Differences: Stored vs Slot", slots);
    menu.addItem (fileDifferencesItem, "Differences: Program File vs Stored...");
    return menu;
}

void EditorMenus::showThen (const juce::PopupMenu& menu, juce::Component* target, void (EditorMenus::*handle) (int))
{
    // The menu may outlive the editor: the choice is carried out only while this still exists.
    Menus::show (menu, target, [safe = juce::WeakReference<EditorMenus> (this), handle] (int result)
    {
        // The weak reference becomes null once this object is destroyed, so a late choice is
        // dropped instead of calling into a dead object.
        if (safe != nullptr)
            (safe.get()->*handle) (result);
    });
}

void EditorMenus::showEditMenu()
{
    showThen (buildEditMenu(), functionButton (AppBar::editId), &EditorMenus::handleEditMenu);
}

void EditorMenus::handleEditMenu (int result)
{
    // Result 0 matches no branch. Page ids go back to an index into pageItems: id 104 selects
    // entry 3, which is page 4.
    if (result == copyItem)
        program.copyCurrent();
    else if (result == pasteItem)
        program.paste();
    else if (result >= firstPageItem && result <= lastPageItem)
        panel.selectPage (pageItems[result - firstPageItem].page);
    else if (result == undoItem)
        processor.undo();
    else if (result == redoItem)
        processor.redo();
    else if (result == storedDifferencesItem)
        differences.showEditedAgainstStored();
    else if (result == fileDifferencesItem)
        differences.showFileAgainstStored();
    else if (result >= firstSlotDifferencesItem && result <= firstSlotDifferencesItem + MidiCntrState::maxSlot)
        differences.showSlotAgainstStored (result - firstSlotDifferencesItem);
}

//==============================================================================
juce::PopupMenu EditorMenus::buildFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (loadProgramItem, "Load Single Program");
    menu.addItem (saveProgramItem, "Save " + program.currentName());
    menu.addSeparator();
    menu.addItem (aboutItem, "About");
    return menu;
}

void EditorMenus::showFileMenu()
{
    showThen (buildFileMenu(), functionButton (AppBar::fileId), &EditorMenus::handleFileMenu);
}

void EditorMenus::handleFileMenu (int result)
{
    // 0 falls to default; About fires only when a handler has been assigned.
    switch (result)
    {
        case loadProgramItem: program.chooseAndLoad(); break;
        case saveProgramItem: program.saveToFile(); break;
        case aboutItem:       if (onAbout != nullptr) onAbout(); break;
        default: break;
    }
}

//==============================================================================
juce::PopupMenu EditorMenus::buildSendMenu() const
{
    // presetIndex can be negative; clamping to 0 keeps slotName from being asked for entry -1.
    const int entry = juce::jmax (0, controller.presetIndex.load());

    juce::PopupMenu menu;
    menu.addItem (sendCurrentItem, "Current Preset: " + program.currentName());
    menu.addItem (sendPresetItem, "FX Bank Preset: " + controller.getProgramBank().slotName (entry));
    return menu;
}

void EditorMenus::showSendMenu()
{
    // A negative preset index is reset to 0 before the menu is built, so the controller holds the
    // entry the menu names.
    if (controller.presetIndex < 0)
        controller.presetIndex = 0;

    showThen (buildSendMenu(), functionButton (AppBar::sendId), &EditorMenus::handleSendMenu);
}

void EditorMenus::handleSendMenu (int result)
{
    // A dismissal returns before anything is sent. Either choice first calls showAgain or
    // loadPreset, then sends whatever the controller now returns as current program data.
    if (result == sendCurrentItem)
        program.showAgain();
    else if (result == sendPresetItem)
        controller.loadPreset();
    else
        return;

    // SEND sends: the instrument's edit buffer takes the program the editor shows.
    controller.sendEditBuffer (controller.currentProgramData());
}

//==============================================================================
juce::PopupMenu EditorMenus::buildChannelMenu() const
{
    juce::PopupMenu menu;

    // Item ids are the channel numbers themselves, so 0 stays free for dismissal and the handler
    // needs no mapping.
    for (int n = 1; n <= 16; ++n)
        menu.addItem (n, "Channel " + juce::String (n), true, n == controller.getMidiChannel());

    return menu;
}

void EditorMenus::showChannelMenu()
{
    showThen (buildChannelMenu(), &panel.getAppBar().getChannelLabel(), &EditorMenus::handleChannelMenu);
}

void EditorMenus::handleChannelMenu (int result)
{
    // Rejects 0 and anything outside 1..16 before the controller and the bar's label change.
    if (result < 1 || result > 16)
        return;

    controller.setMidiChannel (result);
    panel.getAppBar().showChannel (result);
}

//==============================================================================
juce::PopupMenu EditorMenus::buildProgramMenu() const
{
    juce::PopupMenu menu;
    const int currentBank = controller.getCurrentBank();

    // Only the first numUserBanks (4) banks are offered, with the current one ticked.
    for (int b = 0; b < numUserBanks; ++b)
        menu.addItem (firstBankItem + b, controller.getBank (b).getName(), true, b == currentBank);

    menu.addSeparator();

    const auto& bank = controller.getBank (currentBank);
    for (int p = 0; p < MidiCntrState::numSlots; ++p)
        menu.addItem (firstProgramItem + p, bank.slotName (p));

    return menu;
}

void EditorMenus::showProgramMenu()
{
    showThen (buildProgramMenu(), nullptr, &EditorMenus::handleProgramMenu);
}

void EditorMenus::handleProgramMenu (int result)
{
    // Each branch subtracts its base back out: id 100002 selects bank 2, id 1003 program 3.
    // Anything else, including 0, returns before a slot is selected.
    if (result >= firstBankItem && result < firstBankItem + numUserBanks)
        controller.setCurrentBank (result - firstBankItem);
    else if (result >= firstProgramItem && result < firstProgramItem + MidiCntrState::numSlots)
        controller.setCurrentProgramNumber (result - firstProgramItem);
    else
        return;

    selectCurrentSlot();
}

void EditorMenus::selectCurrentSlot()
{
    // The edit carries the program-number parameter with value bank × numSlots + program, read
    // from the controller after the handler changed one of them.
    controller.applyEdit ({ ProgramEdit::Origin::editor, ParameterTable::programNumberIndex,
                            controller.getCurrentBank() * MidiCntrState::numSlots + controller.getCurrentProgram() });
}

//==============================================================================
void EditorMenus::showCategoryMenu (int target, int bank, int slot)
{
    // Target, bank and slot are captured by value because the choice arrives later; the weak
    // reference drops it if this object is gone.
    Menus::show (Menus::categoryMenu(), nullptr, [safe = juce::WeakReference<EditorMenus> (this), target, bank, slot] (int result)
    {
        if (safe != nullptr)
            safe->handleCategoryMenu (target, bank, slot, result);
    });
}

void EditorMenus::handleCategoryMenu (int target, int bank, int slot, int result)
{
    // Results are 1-based categories: result 1 becomes category 0. 0, or anything above
    // numCategories, returns.
    if (result < 1 || result > ParDes::numCategories)
        return;

    const int category = result - 1;
    // Fetched once for both write-dialog targets; stays null when no callback is set or the
    // callback returns none.
    auto* dialog = writeDialog != nullptr ? writeDialog() : nullptr;

    switch (target)
    {
        case currentProgramCategory:
            // The category lives in the program's byte 426, which the instrument has no
            // NRPN for: it is the librarian's own tag, kept with the program and sent
            // only inside program dumps.
            controller.applyEdit ({ ProgramEdit::Origin::editor, ProgramFormat::categoryOffset, category });
            panel.getDisplay().setCategory (category, ParDes::categoryName (category));
            break;

        case bankSlotCategory:
            // Bank and slot come from the caller and are range-checked; the grid is repainted
            // either way.
            if (juce::isPositiveAndBelow (bank, MidiCntrState::numBanks) && juce::isPositiveAndBelow (slot, MidiCntrState::numSlots))
                controller.getBank (bank).setSlotCategory (slot, category);
            bankView.getGrid().repaint();
            break;

        case bankGridCategory:
            // Switches the bank grid to the chosen category, then brings the bank buttons back.
            bankView.getGrid().setGridContent (StsGrid::categoryMode, category);
            bankView.showBankButtons();
            break;

        case writeDisplayCategory:
            if (dialog != nullptr)
                dialog->setCategory (category);
            break;

        case writeGridCategory:
            if (dialog != nullptr)
                dialog->getGrid().setGridContent (StsGrid::categoryMode, category);
            break;

        default:
            break;
    }
}
