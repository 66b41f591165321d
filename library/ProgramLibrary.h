#pragma once

#include "library/LibraryMenuItem.h"
#include "library/LibraryPrompt.h"
#include "model/ProgramFiles.h"
#include "library/ProgramSummary.h"

class MidiCntrState;

//==============================================================================
/**
    The program library: an open-ended list of program records that the user
    collects from banks, files and the current program, filters by category,
    renames, deletes and applies. It lives in "p12Lib.p12l" in the data folder
    and can be saved to and loaded from library files anywhere.

    A load first stages the programs it found (dropping repeats within that
    load); the user then decides between appending and replacing. Every
    question is returned as a LibraryPrompt and answered by a call; nothing
    here shows a window.

    Message thread only; the library is not shared with the device controller.
*/
class ProgramLibrary
{
public:
    using Answer = LibraryPrompt::Answer;

    /** The ids of the "LOAD" menu. */
    enum LoadMenuId { fromFirstBank = 100, fromLibraryFile = 200, fromProgramBankFile = 300, fromPresetBank = 777 };

    /** What "Save Current Library?" leads to. */
    enum class ClearStep { cleared, chooseSaveFile, kept };

    static constexpr const char* fileName = "p12Lib.p12l";
    static constexpr const char* untitledName = "Untitled";

    /** The largest category byte counted (a byte holds 0..255). */
    static constexpr int numCategoryValues = 256;

    ProgramLibrary();

    //==============================================================================
    /** The number of programs. */
    int size() const noexcept                                   { return (int) programs.size(); }

    /** All programs in library order. */
    const std::vector<ProgramRecord>& getPrograms() const noexcept { return programs; }

    /** Program p; p must be in 0..size() - 1. */
    const ProgramRecord& program (int position) const;

    /** Set by every change, cleared when the library is written to a file. */
    bool isModified() const noexcept                            { return modified; }

    /** The library file last loaded or saved. */
    const juce::File& getFile() const noexcept                  { return file; }

    /** "p12Lib.p12l" in the data folder. */
    static juce::File dataFolderFile();

    //==============================================================================
    /** Replaces the library with a library file's programs (no question asked); a file
        that is refused changes nothing. */
    juce::Result loadFile (const juce::File& source);

    /** Loads "p12Lib.p12l"; a missing file is an empty library. */
    juce::Result loadDataFolderFile();

    /** Writes the library as a library file; an empty library writes nothing. */
    juce::Result saveFile (const juce::File& target);

    /** Writes "p12Lib.p12l" when the library changed since it was last loaded from or
        written to it (an emptied library is written empty, so it stays empty). */
    juce::Result saveDataFolderFile();

    //==============================================================================
    /** The "LOAD" menu: library file, bank file, the eight banks, the preset bank. */
    static std::vector<LibraryMenuItem> loadMenu (MidiCntrState& controller);

    /** The file dialog a load-menu choice needs first (a FileMan kind), 0 for none. */
    static int dialogKindFor (int menuId);

    /** Stages the programs of a load-menu choice (the chosen file for the file choices). */
    juce::Result stageMenuChoice (int menuId, MidiCntrState& controller, const juce::File& chosen);

    /** Stages a library file's programs, or a program bank file's. */
    juce::Result stageFile (const juce::File& source);

    /** Stages a program bank file's programs. */
    juce::Result stageBankFile (const juce::File& source);

    /** Stages the slots of a bank. */
    void stageBank (const Bank_Program& bank);

    /** Stages records in order, each only once. */
    void stagePrograms (const std::vector<ProgramRecord>& records);

    /** The number of programs waiting for the append question. */
    int numStaged() const noexcept                              { return (int) staged.size(); }

    /** Ends a load: an empty library takes the staged programs at once; otherwise the
        returned prompt asks "Append Programs?". */
    LibraryPrompt finishLoad();

    /** YES appends the staged programs, NO replaces the library with them, CANCEL drops them. */
    void answerAppend (Answer answer);

    //==============================================================================
    /** "CLEAR ALL": an empty library is just reset; otherwise "Save Current Library?". */
    LibraryPrompt requestClear();

    /** NO clears, CANCEL keeps, YES asks for a file to save to first (then saveAndClear). */
    ClearStep answerClear (Answer answer);

    /** Saves to the file and, when that worked, clears the library. */
    juce::Result saveAndClear (const juce::File& target);

    //==============================================================================
    /** "ADD CURRENT": either the program is already in the library (an OK message) or
        the name question, proposing the program's name and category. */
    LibraryPrompt requestAddCurrent (const ProgramRecord& current) const;

    /** The answer "OK" to the name question: appends a named copy of the program unless an
        identical record is there. Returns its position, or -1 when it was already there. */
    int addProgram (const ProgramRecord& current, const juce::String& name, int category);

    /** "RENAME" of the selected program (no prompt without a selection). */
    LibraryPrompt requestRename() const;

    /** The answer "OK": a non-empty name and the category are written into program p. */
    void renameProgram (int position, const juce::String& name, int category);

    /** "DELETE" of the selected program (no prompt without a selection). */
    LibraryPrompt requestDelete() const;

    /** The answer "OK": program p leaves the library. */
    void deleteProgram (int position);

    /** Makes the selected program the current program and the content of the preset bank's
        current entry; false when nothing is selected. */
    bool applySelected (MidiCntrState& controller) const;

    /** A copy of a record with a new name (kept when empty) and category (kept when negative). */
    static ProgramRecord withName (const ProgramRecord& record, const juce::String& name, int category);

    //==============================================================================
    /** Mode 0 lists every program, mode 1 those of the category; clears the selection. */
    void setFilter (int mode, int category);

    int getFilterMode() const noexcept                          { return filterMode; }
    int getFilterCategory() const noexcept                      { return filterCategory; }

    /** The library positions of the listed rows, in library order. */
    const juce::Array<int>& visibleRows() const noexcept        { return rows; }

    /** The texts of the listed rows. */
    std::vector<ProgramSummary> visibleSummaries() const;

    /** Selects a listed row (-1 or a row not listed: no selection). */
    void selectRow (int row);

    int getSelectedRow() const noexcept                         { return selectedRow; }
    int getSelectedProgram() const noexcept                     { return selectedProgram; }

    /** The number of programs whose category byte is c. */
    int categoryCount (int category) const;

    /** "Size: " and the number of programs. */
    juce::String sizeText() const;

    /** Which of the changing buttons show; "ADD CURRENT", "DONE" and "LOAD" always show,
        "APPLY" never does (selecting a row applies it). */
    struct Buttons
    {
        bool clearAll = false, save = false, rename = false, remove = false;
    };

    Buttons buttons() const;

private:
    void changed();
    void rebuildRows();
    void recount();
    void replaceWith (std::vector<ProgramRecord> newPrograms);
    bool contains (const ProgramRecord& record) const;
    juce::String nameOf (int position) const;

    std::vector<ProgramRecord> programs, staged;
    bool modified = false, dataFolderCopyCurrent = true;
    int filterMode = 0, filterCategory = 0;
    juce::Array<int> rows;
    int selectedRow = -1, selectedProgram = -1;
    std::array<int, numCategoryValues> counts {};
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramLibrary)
};
