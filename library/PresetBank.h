#pragma once

#include "device/MidiCntrState.h"
#include "library/LibraryMenuItem.h"
#include "library/LibraryPrompt.h"
#include "model/ProgramFiles.h"

//==============================================================================
/**
    The operations of the plug-in's preset bank: the 99 entries the host sees
    as its programs, owned by the device controller ("Program Bank" and
    presetIndex).

    Preset files are the host's state chunks, read and written by the same
    code as the host's project state (PresetBankState): a single preset (.fxp)
    is the program chunk, a preset bank (.fxb) the full chunk. A file is
    checked first; a file that is refused changes nothing.

    Nothing here is sent to the instrument, except that a preset file that
    changes the current program is recalled on it as a restored project is
    (when total recall is on). Message thread only.
*/
class PresetBank
{
public:
    /** The ids of the load and save menus. */
    enum MenuId
    {
        singlePresetItem = 11, presetBankItem = 10, programBankItem = 14, firstBankItem = 100,
        savePresetItem = 21, savePresetBankItem = 20
    };

    static constexpr const char* storeNamePrompt = "Preset name:";
    static constexpr const char* storeTargetPrompt = "Replace:";
    static constexpr const char* presetBankFileName = "Prophet 12 Preset Bank";

    /** Works on the controller's preset bank; the controller must outlive this object. */
    explicit PresetBank (MidiCntrState& controller);

    /** Called after the entries or the entry the host sees as its program changed, so the
        owner can let the host read its program list again. */
    std::function<void()> onHostProgramsChanged;

    //==============================================================================
    /** The number of entries (rows of the list). */
    int numEntries() const;

    /** The name of entry e, trailing spaces removed. */
    juce::String entryName (int entry) const;

    /** The entry the host sees as its program (a negative presetIndex reads as 0). */
    int currentEntry() const;

    //==============================================================================
    /** The "LOAD" menu: single preset, preset bank, program bank file, the eight banks. */
    std::vector<LibraryMenuItem> loadMenu() const;

    /** The "SAVE" menu, naming entry presetIndex (a negative presetIndex becomes 0). */
    std::vector<LibraryMenuItem> saveMenu();

    /** The file dialog a menu choice needs first (a FileMan kind), 0 for none. */
    static int dialogKindFor (int menuId);

    /** The name a save dialog proposes for a save-menu choice. */
    juce::String suggestedFileName (int menuId) const;

    /** Runs a load-menu choice; the chosen file is used by the choices that need one. */
    juce::Result runLoadChoice (int menuId, const juce::File& chosen);

    /** Runs a save-menu choice into the chosen file. */
    juce::Result runSaveChoice (int menuId, const juce::File& chosen);

    //==============================================================================
    /** A single preset file replaces entry presetIndex and the current program. */
    juce::Result loadPresetFile (const juce::File& file);

    /** A preset bank file replaces the 99 entries, the current program and the entry the
        host sees as its program. */
    juce::Result loadPresetBankFile (const juce::File& file);

    /** A program bank file's programs replace the entries from the first on. */
    juce::Result loadProgramBankFile (const juce::File& file);

    /** The entries become the 99 programs of the controller's bank b (0..7). */
    void fillFromBank (int bank);

    /** The entries from the first on become the records (at most 99). */
    void fillFromPrograms (const std::vector<ProgramRecord>& records);

    /** Writes the current-program chunk (storing the current program into its entry). */
    juce::Result savePresetFile (const juce::File& file);

    /** Writes the full chunk. */
    juce::Result savePresetBankFile (const juce::File& file);

    /** The current-program chunk, exactly as the host gets it. */
    juce::MemoryBlock presetBytes();

    /** The full chunk, exactly as the host gets it. */
    juce::MemoryBlock presetBankBytes();

    //==============================================================================
    /** Makes entry e the host's program and the current program. */
    void apply (int entry);

    /** Makes a record the current program and the content of entry presetIndex (the editor
        refreshes); nothing is sent to the instrument. */
    bool applyProgram (const ProgramRecord& record);

    /** The rename question for entry e. */
    LibraryPrompt renamePrompt (int entry) const;

    /** The answer "OK" to the rename question: a non-empty text becomes the name; the
        category is set in every case. */
    void rename (int entry, const juce::String& text, int category);

    /** Stores a copy of the current program, named, into entry e and applies it (an empty
        name keeps the current program's name). */
    void storeCurrent (int entry, const juce::String& name);

    //==============================================================================
    /** Which of the changing buttons show; "LOAD", "SET CURRENT" and "DONE" always
        show and "APPLY" never does (selecting a row applies it). */
    struct Buttons
    {
        bool save = false;
        bool rename = false;
    };

    /** The buttons for the selected row (-1 for none). */
    Buttons buttons (int selectedRow) const;

private:
    Bank_Program& entries() const;
    void entriesChanged();

    MidiCntrState& controller;

    JUCE_DECLARE_NON_COPYABLE (PresetBank)
};
