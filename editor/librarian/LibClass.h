#pragma once

#include "CatContainer.h"
#include "DuplicatesView.h"
#include "LibraryDialog.h"
#include "StsFile.h"
#include "device/ProgramAudition.h"
#include "editor/EditorLook.h"
#include "editor/librarian/LibButtonSet.h"
#include "library/FileMan.h"

class TonvexAudioProcessor;

//==============================================================================
/**
    The "LIBRARY" page of the library window: the program library with its
    list, the name and category filters, the buttons of the librarian and
    their questions, the duplicates view and auditioning.

    The library is read from "p12Lib.p12l" of the instance's data folder when
    the page is made and written back after every change, merged with what
    other instances wrote meanwhile (they are looked at once a second too), so
    nothing is lost when the editor or the plug-in closes.

    Selecting a row applies its program (the editor shows it; nothing is sent).
    A double-click or Return auditions it on the instrument, and so does moving
    the selection with the arrow keys; "BACK" returns to the program that was
    edited before the first of these.
*/
class LibClass : public juce::Component,
                 private juce::Timer
{
public:
    enum ButtonId { loadId = 1319, saveId = 1209, clearAllId = 1205, applyId = 1206, renameId = 1203,
                    deleteId = 1204, addCurrentId = 1207, doneId = 1201,
                    duplicatesId = 1400, backId = 1401, testNoteId = 1402 };

    /** Called by "DONE". */
    std::function<void()> onDone;

    LibClass (TonvexAudioProcessor& processor, FileMan& files);
    ~LibClass() override;

    //==============================================================================
    /** Runs a button's action, as a click on it does. */
    void buttonClicked (int id);

    /** Carries out a "LOAD" menu choice (0 = dismissed), with its file dialog. */
    void handleLoadMenu (int menuId);

    /** Adds the programs of dropped files, with the questions of a load. */
    void loadFiles (const juce::StringArray& paths);

    /** Lists the category (mode 1) or everything (mode 0), as the category filter does. */
    void chooseCategory (int mode, int category);

    /** Selects a listed row as a click does (it is applied); byKey auditions it too. */
    void selectRow (int row, bool byKey = false);

    /** Auditions a listed row on the instrument. */
    void auditionRow (int row);

    /** Takes in what other instances wrote to the library file. */
    void syncWithFile();

    //==============================================================================
    ProgramLibrary& getLibrary() noexcept               { return library; }
    StsFile& getList() noexcept                          { return list; }
    CatContainer& getCategories() noexcept               { return categories; }
    juce::TextEditor& getNameFilter() noexcept           { return nameFilter; }
    LibraryDialog& getDialog() noexcept                  { return dialog; }
    ProgramAudition& getAudition() noexcept              { return audition; }
    DuplicatesView* getDuplicatesView() noexcept         { return duplicates.get(); }
    /** The button of an id (nullptr for an unknown id). */
    LibBut* getButton (int id);
    const juce::String& getHelpText() const noexcept     { return helpText; }
    juce::String getSizeText() const                     { return sizeLabel.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void addButton (const juce::String& text, int id, const juce::String& help);
    void showLoadMenu();
    void stage (int menuId, const juce::File& chosen);
    void finishLoad();
    void save();
    void clearAll();
    void addCurrent();
    void renameSelected();
    void deleteSelected();
    void showDuplicates (bool shouldShow);
    void deleteFromDuplicates (const juce::Array<int>& positions);
    void toggleTestNote();
    void libraryChanged();
    void refreshList();
    void refreshButtons();
    void showHelp (const juce::String&);
    void report (const juce::Result&);

    juce::SharedResourcePointer<EditorLook> look;
    TonvexAudioProcessor& processor;
    MidiCntrState& controller;
    FileMan& files;
    ProgramLibrary library;
    ProgramAudition audition;

    StsFile list { library };
    SimpleLabel title, sizeLabel;
    juce::Label helpLabel;
    juce::TextEditor nameFilter;
    CatContainer categories;
    LibButtonSet buttons;
    std::unique_ptr<DuplicatesView> duplicates;
    LibraryDialog dialog;
    juce::String helpText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
