#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class BankComp;
class CurrentProgramActions;
class DifferenceLists;
class EditorPanel;
class MidiCntrState;
class TonvexAudioProcessor;
class WriteSnd;

//==============================================================================
/**
    The pop-up menus of the editor's top bar and program display: EDIT, FILE,
    SEND, the MIDI channel, the program location and the category menu with
    its five targets.

    Every menu has a build function (what the menu offers), a show function
    (the asynchronous pop-up) and a handle function (what a chosen item does,
    0 = dismissed): the pop-up's callback calls the handle function, and so
    can a test. Message thread only.
*/
class EditorMenus
{
public:
    /** Targets of the category menu. */
    enum CategoryTarget { bankGridCategory = 86, currentProgramCategory = 87, bankSlotCategory = 88,
                          writeDisplayCategory = 89, writeGridCategory = 90 };

    EditorMenus (TonvexAudioProcessor&, EditorPanel&, BankComp&, CurrentProgramActions&, DifferenceLists&);
    ~EditorMenus();

    /** FILE's "About" was chosen. */
    std::function<void()> onAbout;
    /** The write dialog while it is open, else nullptr (the category menu's targets 89 and 90). */
    std::function<WriteSnd*()> writeDialog;

    //==============================================================================
    /** EDIT: copy, paste, undo, redo, the pages of the voice parameters and the difference lists. */
    juce::PopupMenu buildEditMenu() const;
    /** Pops the EDIT menu up below its button. */
    void showEditMenu();
    /** Carries out an EDIT item. */
    void handleEditMenu (int result);

    /** FILE: load a program, save the current one, about. */
    juce::PopupMenu buildFileMenu() const;
    /** Pops the FILE menu up below its button. */
    void showFileMenu();
    /** Carries out a FILE item. */
    void handleFileMenu (int result);

    /** SEND: the current program or the preset bank's current entry. */
    juce::PopupMenu buildSendMenu() const;
    /** Pops the SEND menu up below its button. */
    void showSendMenu();
    /** Carries out a SEND item. */
    void handleSendMenu (int result);

    /** The sixteen MIDI channels, the current one ticked. */
    juce::PopupMenu buildChannelMenu() const;
    /** Pops the channel menu up at the channel label. */
    void showChannelMenu();
    /** Sets the channel of everything sent (1..16). */
    void handleChannelMenu (int result);

    /** The user banks, then the programs of the current bank. */
    juce::PopupMenu buildProgramMenu() const;
    /** Pops the program menu up at the mouse. */
    void showProgramMenu();
    /** Chooses a bank or a program and selects it on the instrument. */
    void handleProgramMenu (int result);

    /** Pops the category menu up for a target (86..90), with the slot it concerns. */
    void showCategoryMenu (int target, int bank = 0, int slot = 0);
    /** Gives the chosen category to the target. */
    void handleCategoryMenu (int target, int bank, int slot, int result);

private:
    /** Pops the menu up at the target and hands the choice to the handler, if this still exists. */
    void showThen (const juce::PopupMenu& menu, juce::Component* target, void (EditorMenus::*handle) (int));

    void selectCurrentSlot();
    juce::Component* functionButton (int id) const;

    TonvexAudioProcessor& processor;
    MidiCntrState& controller;
    EditorPanel& panel;
    BankComp& bankView;
    CurrentProgramActions& program;
    DifferenceLists& differences;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorMenus)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorMenus)
};
