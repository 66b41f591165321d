/*
 * The library page: a filtered program list, category filter, name filter, a column of buttons
 * with help texts, and a shared question dialog. Most actions ask ProgramLibrary for a prompt,
 * show it in the dialog, and apply the answer in a callback. Then libraryChanged writes the
 * data-folder file and refreshes counts, size, list, buttons and any duplicates view. A timer
 * checks each second whether another instance wrote that file. Callbacks that may run after the
 * page is gone hold a SafePointer.
 */
#include "LibClass.h"
#include "editor/EditorFonts.h"
#include "editor/Menus.h"
#include "host/TonvexAudioProcessor.h"
#include "library/ProgramFileIO.h"

namespace
{
    using Answer = LibraryPrompt::Answer;

    // The list sits on the left, the button column in the middle, and the category filter on the
    // right.
    constexpr int listX = 16, listY = 40, listWidth = 370, listHeight = 470;
    constexpr int buttonX = 402, buttonWidth = 136, buttonHeight = 28, buttonPitch = 36;
    constexpr int categoryX = 562, categoryY = 44;
    constexpr int fileCheckMs = 1000;

    juce::String testNoteText (bool on)
    {
        return on ? "TEST NOTE: ON" : "TEST NOTE: OFF";
    }
}

//==============================================================================
LibClass::LibClass (TonvexAudioProcessor& p, FileMan& f)
    : processor (p), controller (p.getController()), files (f),
      library (p.getController().getApplicationDataFolder()), audition (p.getController())
{
    addButton ("LOAD", loadId, "Load Library or Bank Files");
    addButton ("SAVE", saveId, "Save Library File");
    addButton ("CLEAR ALL", clearAllId, "Remove all items from Library");
    addButton ("APPLY", applyId, "Apply selected program and set as the current program");
    addButton ("RENAME", renameId, "Rename selected program in the Library");
    addButton ("DELETE", deleteId, "Delete selected program from the Library");
    addButton ("ADD CURRENT", addCurrentId, "Add the current program to the Library");
    addButton ("DUPLICATES", duplicatesId, "Find programs that are in the Library more than once");
    addButton ("BACK", backId, "Back to the program you were editing");
    // The text comes from testNoteText, so toggleTestNote can rewrite it as the state flips.
    addButton (testNoteText (false), testNoteId, "Play a note after each audition (double-click, Return, arrow keys)");
    addButton ("DONE", doneId, "");

    title.setText ("CATEGORIES");
    title.setFontHeight (16.0f, juce::Font::bold);
    title.setFillColour (juce::Colour (0xff373535));
    title.setTextColour (juce::Colour (0xffede9e9));
    addAndMakeVisible (title);

    sizeLabel.setFontHeight (14.0f);
    sizeLabel.setFillColour (juce::Colour (0xff373535));
    sizeLabel.setTextColour (juce::Colour (0xffede9e9));
    addAndMakeVisible (sizeLabel);

    helpLabel.setFont (EditorFonts::arial (13.0f));
    helpLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    addAndMakeVisible (helpLabel);

    nameFilter.setLookAndFeel (&look.get());
    nameFilter.setFont (EditorFonts::arial (14.0f));
    nameFilter.setTextToShowWhenEmpty ("Filter by name", juce::Colour (0xff7a7a82));
    // Each edit filters the list again at once.
    nameFilter.onTextChange = [this]
    {
        library.setNameFilter (nameFilter.getText());
        refreshList();
    };
    // Escape clears both the field and the library's name filter.
    nameFilter.onEscapeKey = [this] { nameFilter.clear(); library.setNameFilter ({}); refreshList(); };
    addAndMakeVisible (nameFilter);

    list.onRowSelected = [this] (int row, bool byKey) { selectRow (row, byKey); };
    list.onRowActivated = [this] (int row) { auditionRow (row); };
    addAndMakeVisible (list);

    categories.onFilterChosen = [this] (int mode, int category) { chooseCategory (mode, category); };
    addAndMakeVisible (categories);

    // The dialog starts hidden; resized lays it over the whole page.
    addChildComponent (dialog);

    // A load failure is reported in the dialog. The filter starts at mode 0 (all), and
    // libraryChanged fills every view.
    report (library.loadDataFolderFile());
    library.setFilter (0, 0);
    libraryChanged();
    setSize (1000, 558);
    startTimer (fileCheckMs);
}

LibClass::~LibClass()
{
    stopTimer();
    // The library is written once more when the page goes.
    library.saveDataFolderFile();
    nameFilter.setLookAndFeel (nullptr);
}

void LibClass::addButton (const juce::String& text, int id, const juce::String& help)
{
    buttons.add (*this, text, id, help,
                 [this] (int clicked) { buttonClicked (clicked); },
                 [this] (const juce::String& t) { showHelp (t); });
}

LibBut* LibClass::getButton (int id)
{
    return buttons.find (id);
}

//==============================================================================
void LibClass::buttonClicked (int id)
{
    switch (id)
    {
        case loadId:        showLoadMenu(); break;
        case saveId:        save(); break;
        case clearAllId:    clearAll(); break;
        // APPLY selects the selected row again, so selectRow applies it to the controller.
        case applyId:       selectRow (library.getSelectedRow()); break;
        case renameId:      renameSelected(); break;
        case deleteId:      deleteSelected(); break;
        case addCurrentId:  addCurrent(); break;
        // The same button shows the view when none exists and hides it otherwise.
        case duplicatesId:  showDuplicates (duplicates == nullptr); break;
        case backId:        audition.backToEdited(); refreshButtons(); break;
        case testNoteId:    toggleTestNote(); break;
        case doneId:
            // Closing keeps what is current: the way back ends here.
            audition.forget();
            refreshButtons();
            if (auto done = onDone)
                done();
            break;
        default:            break;
    }
}

void LibClass::showLoadMenu()
{
    juce::PopupMenu menu;

    for (const auto& item : ProgramLibrary::loadMenu (controller))
    {
        if (item.isSeparator())
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text);
    }

    juce::Component::SafePointer<LibClass> safe (this);
    // The menu answers later, when the page may be gone.
    Menus::show (menu, getButton (loadId), [safe] (int id) { if (safe != nullptr) safe->handleLoadMenu (id); });
}

void LibClass::handleLoadMenu (int menuId)
{
    // 0 means the menu was dismissed.
    if (menuId == 0)
        return;

    const int kind = ProgramLibrary::dialogKindFor (menuId);

    // Kind 0 needs no file, so the choice is staged at once.
    if (kind == 0)
    {
        stage (menuId, {});
        return;
    }

    juce::Component::SafePointer<LibClass> safe (this);
    files.chooseFile (kind, {}, [safe, menuId] (const juce::File& chosen)
    {
        if (safe != nullptr)
            safe->stage (menuId, chosen);
    });
}

void LibClass::stage (int menuId, const juce::File& chosen)
{
    const auto result = library.stageMenuChoice (menuId, controller, chosen);

    if (result.failed())
    {
        dialog.tell (result.getErrorMessage());
        return;
    }

    finishLoad();
}

void LibClass::loadFiles (const juce::StringArray& paths)
{
    std::vector<ProgramRecord> found;
    juce::StringArray refused;

    for (const auto& path : paths)
    {
        const juce::File file (path);
        // Each path is read on its own. Failures are collected with their reason instead of
        // stopping the rest.
        const auto read = ProgramFileIO::readPrograms (file, ProgramFiles::kindOf (file));

        if (read.ok())
            found.insert (found.end(), read.programs.begin(), read.programs.end());
        else
            refused.add (file.getFileName() + ": " + read.error);
    }

    // Whatever was read is staged, even when some files failed.
    library.stagePrograms (found);

    if (! refused.isEmpty())
    {
        // The files that did load still come in once the reasons have been read.
        juce::Component::SafePointer<LibClass> safe (this);
        dialog.tell (refused.joinIntoString ("\n"), [safe] { if (safe != nullptr) safe->finishLoad(); });
        return;
    }

    finishLoad();
}

void LibClass::finishLoad()
{
    // Finishing may need a question; its answer goes to answerAppend before the views refresh.
    const auto prompt = library.finishLoad();

    if (! prompt.needsAnswer())
    {
        libraryChanged();
        return;
    }

    dialog.ask (prompt, [this] (Answer answer, const juce::String&, int)
    {
        library.answerAppend (answer);
        libraryChanged();
    });
}

void LibClass::save()
{
    juce::Component::SafePointer<LibClass> safe (this);
    // The untitled name is proposed in the save chooser.
    files.chooseFile (FileMan::saveLibrary, ProgramLibrary::untitledName, [safe] (const juce::File& chosen)
    {
        if (safe != nullptr)
            safe->report (safe->library.saveFile (chosen));
    });
}

void LibClass::clearAll()
{
    const auto prompt = library.requestClear();

    if (! prompt.needsAnswer())
    {
        libraryChanged();
        return;
    }

    dialog.ask (prompt, [this] (Answer answer, const juce::String&, int)
    {
        // Only the chooseSaveFile step asks for a file; saveAndClear then writes it and empties
        // the library.
        if (library.answerClear (answer) != ProgramLibrary::ClearStep::chooseSaveFile)
        {
            libraryChanged();
            return;
        }

        juce::Component::SafePointer<LibClass> safe (this);
        files.chooseFile (FileMan::saveLibrary, ProgramLibrary::untitledName, [safe] (const juce::File& chosen)
        {
            if (safe == nullptr)
                return;

            safe->report (safe->library.saveAndClear (chosen));
            safe->libraryChanged();
        });
    });
}

void LibClass::addCurrent()
{
    const auto current = controller.currentProgramData();
    // The same prompt may be the name question or a message; its kind is captured, so the answer
    // is acted on only for the name question.
    const auto prompt = library.requestAddCurrent (current);

    dialog.ask (prompt, [this, current, kind = prompt.kind] (Answer answer, const juce::String& name, int category)
    {
        // "OK" to "... already exists" only closes the message.
        if (answer == Answer::yes && kind == LibraryPrompt::programName)
        {
            library.addProgram (current, name, category);
            libraryChanged();
        }
    });
}

void LibClass::renameSelected()
{
    dialog.ask (library.requestRename(), [this] (Answer answer, const juce::String& name, int category)
    {
        if (answer == Answer::yes)
        {
            library.renameProgram (library.getSelectedProgram(), name, category);
            libraryChanged();
        }
    });
}

void LibClass::deleteSelected()
{
    const auto prompt = library.requestDelete();

    // The target is captured when asking, so the deletion hits the program named in the question.
    dialog.ask (prompt, [this, target = prompt.target] (Answer answer, const juce::String&, int)
    {
        if (answer == Answer::yes)
        {
            library.deleteProgram (target);
            libraryChanged();
        }
    });
}

//==============================================================================
void LibClass::chooseCategory (int mode, int category)
{
    library.setFilter (mode, category);
    categories.showFilter (mode, category);
    refreshList();
}

void LibClass::selectRow (int row, bool byKey)
{
    library.selectRow (row);
    // The list follows the row the library settled on rather than the row asked for.
    list.selectRow (library.getSelectedRow());

    if (library.getSelectedProgram() >= 0)
    {
        // The program is shown in the editor; the way back starts before the first one.
        audition.rememberEdited();
        library.applySelected (controller);

        // Only keyboard selection also plays the program; a mouse selection just applies it.
        if (byKey)
            audition.audition (library.program (library.getSelectedProgram()));
    }

    refreshButtons();
}

void LibClass::auditionRow (int row)
{
    // A row outside the visible rows is ignored; visibleRows maps a row to its library position.
    if (juce::isPositiveAndBelow (row, library.visibleRows().size()))
        audition.audition (library.program (library.visibleRows()[row]));

    refreshButtons();
}

void LibClass::toggleTestNote()
{
    // The state is copied, flipped and set back, then the button text follows it.
    auto note = audition.getTestNote();
    note.enabled = ! note.enabled;
    audition.setTestNote (note);
    getButton (testNoteId)->setText (testNoteText (note.enabled));
}

//==============================================================================
void LibClass::showDuplicates (bool shouldShow)
{
    if (! shouldShow)
    {
        duplicates.reset();
        refreshButtons();
        // Laying out again brings back the title and category filter.
        resized();
        return;
    }

    duplicates = std::make_unique<DuplicatesView> (library);
    // The close is deferred because it destroys the view whose button is still handling the click;
    // the SafePointer covers a page destroyed meanwhile.
    duplicates->onClose = [this] { juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<LibClass> (this)]
                                                                     { if (safe != nullptr) safe->showDuplicates (false); }); };
    duplicates->onDelete = [this] (const juce::Array<int>& positions) { deleteFromDuplicates (positions); };
    duplicates->onAudition = [this] (int position) { audition.audition (library.program (position)); refreshButtons(); };
    addAndMakeVisible (*duplicates);
    resized();
    // The new view was put in front, so the dialog is raised again to stay above it.
    dialog.toFront (false);
}

void LibClass::deleteFromDuplicates (const juce::Array<int>& positions)
{
    LibraryPrompt prompt;
    prompt.kind = LibraryPrompt::deleteProgram;
    // One position names the program; several give a count, such as "Delete 3 programs ?".
    prompt.text = positions.size() == 1 ? "Delete " + library.nameOf (positions[0]) + " ?"
                                        : "Delete " + juce::String (positions.size()) + " programs ?";
    prompt.buttons = { "OK", "CANCEL" };

    // The positions are captured, so the ones shown in the question are the ones deleted.
    dialog.ask (prompt, [this, positions] (Answer answer, const juce::String&, int)
    {
        if (answer != Answer::yes)
            return;

        library.deletePrograms (positions);
        libraryChanged();
    });
}

//==============================================================================
void LibClass::syncWithFile()
{
    // A copy is kept so the views refresh only when writing brought in other instances' changes.
    const auto before = library.getPrograms();
    report (library.saveDataFolderFile());

    if (library.getPrograms() != before)
    {
        refreshList();
        categories.setCounts ([this] (int c) { return library.categoryCount (c); });
        sizeLabel.setText (library.sizeText());

        if (duplicates != nullptr)
            duplicates->refresh();
    }
}

void LibClass::timerCallback()
{
    // A question names programs by their place: the others' changes wait until it is answered.
    if (! dialog.isOpen() && library.dataFolderFileChangedElsewhere())
        syncWithFile();
}

void LibClass::libraryChanged()
{
    // Written at once, merged with what other instances wrote: closing loses nothing.
    report (library.saveDataFolderFile());

    categories.setCounts ([this] (int c) { return library.categoryCount (c); });
    categories.showFilter (library.getFilterMode(), library.getFilterCategory());
    sizeLabel.setText (library.sizeText());
    refreshList();

    if (duplicates != nullptr)
        duplicates->refresh();
}

void LibClass::refreshList()
{
    list.refresh();
    // The row the library keeps selected is shown again after the list refills.
    list.selectRow (library.getSelectedRow());
    refreshButtons();
}

void LibClass::refreshButtons()
{
    const auto shown = library.buttons();
    // Each button's visibility comes from this table. APPLY is always hidden, while LOAD, ADD
    // CURRENT, DONE and TEST NOTE always show.
    const std::pair<int, bool> states[] = {
        { loadId, true }, { addCurrentId, true }, { doneId, true }, { applyId, false },
        { saveId, shown.save }, { clearAllId, shown.clearAll }, { renameId, shown.rename }, { deleteId, shown.remove },
        { duplicatesId, library.size() > 1 || duplicates != nullptr }, { backId, audition.hasEdited() }, { testNoteId, true }
    };

    for (const auto& [id, visible] : states)
        if (auto* b = getButton (id); b->isVisible() != visible)
            b->setVisible (visible);

    getButton (duplicatesId)->setText (duplicates != nullptr ? "HIDE DUPLICATES" : "DUPLICATES");
}

void LibClass::showHelp (const juce::String& text)
{
    helpText = text;
    helpLabel.setText (text, juce::dontSendNotification);
}

void LibClass::report (const juce::Result& result)
{
    // Only failures reach the dialog.
    if (result.failed())
        dialog.tell (result.getErrorMessage());
}

//==============================================================================
void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
}

void LibClass::resized()
{
    nameFilter.setBounds (listX, 8, listWidth, 26);
    list.setBounds (listX, listY, listWidth, listHeight);
    sizeLabel.setBounds (buttonX, 10, buttonWidth, 20);
    title.setBounds (categoryX, 12, 200, 20);
    categories.setTopLeftPosition (categoryX, categoryY);
    helpLabel.setBounds (listX, getHeight() - 34, 400, 24);

    // Nine buttons stack 36 pixels apart from y 44, so the last one, TEST NOTE, sits at y 332.
    const int order[] = { loadId, saveId, clearAllId, renameId, deleteId, addCurrentId, duplicatesId, backId, testNoteId };
    int y = listY + 4;

    for (auto id : order)
    {
        getButton (id)->setBounds (buttonX, y, buttonWidth, buttonHeight);
        y += buttonPitch;
    }

    // APPLY is parked off-screen, so it can't be clicked.
    getButton (applyId)->setBounds (-1000, -1000, 20, 20);
    // DONE sits at the list's bottom edge: 40 + 470 - 28 = 482.
    getButton (doneId)->setBounds (buttonX, listY + listHeight - buttonHeight, buttonWidth, buttonHeight);

    // The duplicates take the place of the category filter while they are shown.
    title.setVisible (duplicates == nullptr);
    categories.setVisible (duplicates == nullptr);

    if (duplicates != nullptr)
        duplicates->setBounds (categoryX - 8, 8, getWidth() - categoryX, listY + listHeight - 8);

    // The dialog covers the whole page, so it dims and blocks everything under it.
    dialog.setBounds (getLocalBounds());
}
