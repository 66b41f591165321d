/*
 * Shows the preset bank: a list of its entries next to buttons to load, save, rename and store the
 * current program, plus a help line. Clicks go through buttonClicked. LOAD and SAVE show menus
 * built from the bank's items, may then open a FileMan file chooser, and let the bank run the
 * choice, with failures shown in the dialog. Each change refreshes the list and the set of visible
 * buttons. Applying a row also tells the host its programs changed. Asynchronous callbacks hold
 * SafePointers, so they do nothing once the page is gone.
 */
#include "Plugin_Bank.h"
#include "editor/EditorFonts.h"
#include "editor/Menus.h"
#include "host/TonvexAudioProcessor.h"

namespace
{
    using Answer = LibraryPrompt::Answer;

    constexpr int listX = 16, listY = 40, listWidth = 370, listHeight = 470;
    constexpr int buttonX = 402, buttonWidth = 136, buttonHeight = 28, buttonPitch = 36;
}

Plugin_Bank::Plugin_Bank (TonvexAudioProcessor& p, FileMan& f)
    : processor (p), files (f), bank (p.getController())
{
    addButton ("LOAD", loadId, "Load preset or preset bank from files.");
    addButton ("SAVE", saveId, "Save th current preset or preset bank.");
    addButton ("APPLY", applyId, "Apply the current preset from the preset bank.");
    addButton ("RENAME", renameId, "Rename the current preset.");
    addButton ("SET CURRENT", setCurrentId, "Import current preset to the preset bank.");
    addButton ("DONE", doneId, "");

    // Changes the bank makes to the host's programs are announced in the same way as a row being
    // applied.
    bank.onHostProgramsChanged = [this] { tellHost(); };

    helpLabel.setFont (EditorFonts::arial (13.0f));
    helpLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    addAndMakeVisible (helpLabel);

    list.onRowSelected = [this] (int row, bool) { selectRow (row); };
    addAndMakeVisible (list);

    // After a store, the list is refreshed and the stored entry is selected.
    storeDialog.onStore = [this] (int entry, const juce::String& name)
    {
        bank.storeCurrent (entry, name);
        entriesChanged();
        list.selectRow (entry);
        refreshButtons();
    };
    // Both dialogs start hidden until opened.
    addChildComponent (storeDialog);
    addChildComponent (dialog);

    setSize (1000, 558);
    refreshButtons();
}

void Plugin_Bank::addButton (const juce::String& text, int id, const juce::String& help)
{
    buttons.add (*this, text, id, help,
                 [this] (int clicked) { buttonClicked (clicked); },
                 [this] (const juce::String& t) { showHelp (t); });
}

LibBut* Plugin_Bank::getButton (int id)
{
    return buttons.find (id);
}

void Plugin_Bank::showCurrentEntry()
{
    list.refresh();
    // The list is refreshed before the selection, so the current entry's row exists.
    list.selectRow (bank.currentEntry());
    refreshButtons();
}

//==============================================================================
void Plugin_Bank::buttonClicked (int id)
{
    // The menus answer later, so their callbacks must check that the page still exists.
    juce::Component::SafePointer<Plugin_Bank> safe (this);

    switch (id)
    {
        case loadId:
            showMenu (bank.loadMenu(), loadId, [safe] (int choice) { if (safe != nullptr) safe->handleLoadMenu (choice); });
            break;
        case saveId:
            showMenu (bank.saveMenu(), saveId, [safe] (int choice) { if (safe != nullptr) safe->handleSaveMenu (choice); });
            break;
        // APPLY re-applies the selected row. selectRow ignores a row outside the bank, which
        // covers having no selection.
        case applyId:       selectRow (list.getSelectedRow()); break;
        case renameId:      renameSelected(); break;
        case setCurrentId:  openStoreDialog(); break;
        case doneId:        if (auto done = onDone) done(); break;
        default:            break;
    }
}

void Plugin_Bank::showMenu (const std::vector<LibraryMenuItem>& items, int buttonId, std::function<void (int)> handle)
{
    juce::PopupMenu menu;

    for (const auto& item : items)
    {
        if (item.isSeparator())
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text);
    }

    Menus::show (menu, getButton (buttonId), std::move (handle));
}

void Plugin_Bank::handleLoadMenu (int menuId)
{
    // A menuId of 0 means the menu was dismissed.
    if (menuId == 0)
        return;

    const auto run = [this, menuId] (const juce::File& chosen)
    {
        report (bank.runLoadChoice (menuId, chosen));
        entriesChanged();
    };

    // A kind of 0 means no file dialog: the choice runs at once with an empty File.
    const int kind = PresetBank::dialogKindFor (menuId);

    if (kind == 0)
    {
        run ({});
        return;
    }

    juce::Component::SafePointer<Plugin_Bank> safe (this);
    files.chooseFile (kind, {}, [safe, run] (const juce::File& chosen) { if (safe != nullptr) run (chosen); });
}

void Plugin_Bank::handleSaveMenu (int menuId)
{
    const int kind = PresetBank::dialogKindFor (menuId);

    // Save choices without a file dialog do nothing.
    if (kind == 0)
        return;

    juce::Component::SafePointer<Plugin_Bank> safe (this);
    files.chooseFile (kind, bank.suggestedFileName (menuId), [safe, menuId] (const juce::File& chosen)
    {
        if (safe == nullptr)
            return;

        // Everything goes through safe, because this lambda does not capture this.
        safe->report (safe->bank.runSaveChoice (menuId, chosen));
        safe->refreshButtons();
    });
}

void Plugin_Bank::selectRow (int row)
{
    // Only rows 0 to numEntries() - 1 are applied. With 99 entries, -1 and 99 are both ignored.
    if (! juce::isPositiveAndBelow (row, bank.numEntries()))
        return;

    bank.apply (row);
    list.selectRow (row);
    entriesChanged();
    tellHost();
}

void Plugin_Bank::tellHost()
{
    // Hosts list the presets as their programs: they read the names and the current one again.
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}

void Plugin_Bank::renameSelected()
{
    const int row = list.getSelectedRow();

    dialog.ask (bank.renamePrompt (row), [this, row] (Answer answer, const juce::String& name, int category)
    {
        // The row captured when the question was asked is renamed, and only on YES.
        if (answer != Answer::yes)
            return;

        bank.rename (row, name, category);
        entriesChanged();
        list.selectRow (row);
    });
}

void Plugin_Bank::openStoreDialog()
{
    juce::StringArray names;

    for (int e = 0; e < bank.numEntries(); ++e)
        names.add (bank.entryName (e));

    const int selected = list.getSelectedRow();
    // The store dialog preselects the selected row, or the bank's current entry when no row is
    // selected. The proposed name is the current program's name without trailing spaces.
    storeDialog.open (getLocalBounds(), names, selected >= 0 ? selected : bank.currentEntry(),
                      processor.getController().getProgramBank().currentName().trimEnd());
}

//==============================================================================
void Plugin_Bank::entriesChanged()
{
    list.refresh();
    refreshButtons();
}

void Plugin_Bank::refreshButtons()
{
    // The bank decides whether SAVE and RENAME show. LOAD, SET CURRENT and DONE always show, and
    // APPLY never does.
    const auto shown = bank.buttons (list.getSelectedRow());
    const std::pair<int, bool> states[] = {
        { loadId, true }, { setCurrentId, true }, { doneId, true }, { applyId, false },
        { saveId, shown.save }, { renameId, shown.rename }
    };

    for (const auto& [id, visible] : states)
        if (auto* b = getButton (id); b->isVisible() != visible)
            b->setVisible (visible);
}

void Plugin_Bank::report (const juce::Result& result)
{
    // Only failures are shown, and a success stays silent.
    if (result.failed())
        dialog.tell (result.getErrorMessage());
}

void Plugin_Bank::showHelp (const juce::String& text)
{
    helpText = text;
    helpLabel.setText (text, juce::dontSendNotification);
}

//==============================================================================
void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (EditorFonts::arial (13.0f));
    g.drawText ("The plug-in's 99 presets are the host's programs: they are saved with the host's project.",
                listX, 8, 620, 26, juce::Justification::centredLeft, true);
}

void Plugin_Bank::resized()
{
    list.setBounds (listX, listY, listWidth, listHeight);
    helpLabel.setBounds (listX, getHeight() - 34, 400, 24);

    // The buttons stack 36 px apart from y = 44: LOAD at 44, SAVE at 80, RENAME at 116 and SET
    // CURRENT at 152.
    const int order[] = { loadId, saveId, renameId, setCurrentId };
    int y = listY + 4;

    for (auto id : order)
    {
        getButton (id)->setBounds (buttonX, y, buttonWidth, buttonHeight);
        y += buttonPitch;
    }

    getButton (applyId)->setBounds (-1000, -1000, 20, 20);
    // DONE's bottom lines up with the list's bottom: 40 + 470 - 28 = 482.
    getButton (doneId)->setBounds (buttonX, listY + listHeight - buttonHeight, buttonWidth, buttonHeight);
    dialog.setBounds (getLocalBounds());

    // A hidden store dialog is left alone, since opening it passes its bounds.
    if (storeDialog.isVisible())
        storeDialog.setBounds (getLocalBounds());
}
