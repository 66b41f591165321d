#pragma once

#include "LibraryDialog.h"
#include "Plugin_File.h"
#include "editor/librarian/LibButtonSet.h"
#include "editor/dialogs/TextSetCurCont.h"
#include "library/FileMan.h"

class TonvexAudioProcessor;

//==============================================================================
/**
    The "PRESET BANK" page of the library window: the plug-in's 99 presets
    (the host's programs) with loading and saving preset and bank files,
    filling the bank from the instrument's banks, renaming and storing the
    current program into an entry. Selecting a row makes that entry the host's
    program and the current program (the editor shows it; nothing is sent).

    The data belongs to the device controller; this page only changes it
    through PresetBank and tells the host when its program list changed.
*/
class Plugin_Bank : public juce::Component
{
public:
    enum ButtonId { loadId = 1211, saveId = 1209, applyId = 1206, renameId = 1203, setCurrentId = 1316, doneId = 1201 };

    /** Called by "DONE". */
    std::function<void()> onDone;

    Plugin_Bank (TonvexAudioProcessor& processor, FileMan& files);

    /** Selects the host's program row and scrolls to it (the page is being shown). */
    void showCurrentEntry();

    /** Runs a button's action, as a click on it does. */
    void buttonClicked (int id);

    /** Carries out a "LOAD" menu choice (0 = dismissed), with its file dialog. */
    void handleLoadMenu (int menuId);

    /** Carries out a "SAVE" menu choice (0 = dismissed), with its file dialog. */
    void handleSaveMenu (int menuId);

    /** Selects a row as a click does: the entry becomes the host's and the current program. */
    void selectRow (int row);

    //==============================================================================
    PresetBank& getPresetBank() noexcept                { return bank; }
    Plugin_File& getList() noexcept                      { return list; }
    LibraryDialog& getDialog() noexcept                  { return dialog; }
    TextSetCurCont& getStoreDialog() noexcept            { return storeDialog; }
    LibBut* getButton (int id);
    const juce::String& getHelpText() const noexcept     { return helpText; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void addButton (const juce::String& text, int id, const juce::String& help);
    void showMenu (const std::vector<LibraryMenuItem>& items, int buttonId, std::function<void (int)> handle);
    void renameSelected();
    void openStoreDialog();
    void entriesChanged();
    void tellHost();
    void refreshButtons();
    void report (const juce::Result&);
    void showHelp (const juce::String&);

    TonvexAudioProcessor& processor;
    FileMan& files;
    PresetBank bank;

    Plugin_File list { bank };
    LibButtonSet buttons;
    juce::Label helpLabel;
    LibraryDialog dialog;
    TextSetCurCont storeDialog;
    juce::String helpText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
