#pragma once

#include "library/LibraryMenuItem.h"
#include "library/LibraryPrompt.h"
#include "model/ProgramFiles.h"
#include "library/ProgramSummary.h"

#include <filesystem>

class MidiCntrState;

//==============================================================================
/**
    The program library: an open-ended list of program records that the user
    collects from banks, files and the current program, filters by category,
    renames, deletes and applies. It lives in "p12Lib.p12l" in the data folder
    of the instance that owns it and can be saved to and loaded from library
    files anywhere.

    Several plug-in instances share that file: every write first reads the
    file again and merges what the others added or removed since this one
    last read it (LibraryMerge), under a lock held across processes, and
    writes the result in one piece.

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

    /** A library whose own file is "p12Lib.p12l" in the data folder of this
        application-data folder. */
    explicit ProgramLibrary (const juce::File& applicationDataFolder);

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
    juce::File dataFolderFile() const;

    //==============================================================================
    /** Replaces the library with a library file's programs (no question asked); a file
        that is refused changes nothing. */
    juce::Result loadFile (const juce::File& source);

    /** Loads "p12Lib.p12l"; a missing file is an empty library. */
    juce::Result loadDataFolderFile();

    /** Writes the library as a library file; an empty library writes nothing. */
    juce::Result saveFile (const juce::File& target);

    /** Brings "p12Lib.p12l" and the library together: what other instances added to or
        removed from the file since this library last read or wrote it is merged in, and
        the file is written when it then differs (an emptied library is written empty, so
        it stays empty). Nothing is written while the library and the file agree. */
    juce::Result saveDataFolderFile();

    /** True when "p12Lib.p12l" was written by someone else since this library last read
        or wrote it (saveDataFolderFile takes their changes in). */
    bool dataFolderFileChangedElsewhere() const;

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

    /** Several programs leave the library at once (positions in any order). */
    void deletePrograms (const juce::Array<int>& positions);

    /** Makes the selected program the current program and the content of the preset bank's
        current entry; false when nothing is selected. */
    bool applySelected (MidiCntrState& controller) const;

    /** A copy of a record with a new name (kept when empty) and category (kept when negative). */
    static ProgramRecord withName (const ProgramRecord& record, const juce::String& name, int category);

    //==============================================================================
    /** Mode 0 lists every program, mode 1 those of the category; clears the selection. */
    void setFilter (int mode, int category);

    /** Lists only the programs whose name contains the text, in any case (together with
        the category filter); an empty text lists every name. Clears the selection. */
    void setNameFilter (const juce::String& text);

    const juce::String& getNameFilter() const noexcept          { return nameFilter; }

    /** The name of program p, trailing spaces removed. */
    const juce::String& nameOf (int position) const;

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
    bool listed (int position) const;
    void takeMerged (std::vector<ProgramRecord> merged);
    void rememberFileState (std::vector<ProgramRecord> content);

    const juce::File applicationDataFolder;
    std::vector<ProgramRecord> programs, staged;
    std::vector<juce::String> names;

    // What "p12Lib.p12l" held when this library last read or wrote it, and its stamp then
    // (size and modification time to the nanosecond: two writes within a second differ).
    struct FileStamp
    {
        juce::int64 size = -1;
        std::filesystem::file_time_type time {};

        bool operator== (const FileStamp& other) const noexcept { return size == other.size && time == other.time; }
    };

    static FileStamp stampOf (const juce::File& file);

    std::vector<ProgramRecord> fileBase;
    FileStamp fileStamp;

    bool modified = false;
    int filterMode = 0, filterCategory = 0;
    juce::String nameFilter;
    juce::Array<int> rows;
    int selectedRow = -1, selectedProgram = -1;
    std::array<int, numCategoryValues> counts {};
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramLibrary)
};
