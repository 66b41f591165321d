#pragma once

#include "model/ProgramFiles.h"
#include <functional>

//==============================================================================
/**
    The file dialogs of the librarian: a table of dialog kinds (title, file
    patterns, open or save) and the native file choosers that show them.

    Choosers run asynchronously: inside a host a modal loop can freeze the
    host, so every operation takes a callback that runs on the message thread
    once the user has chosen. A cancelled dialog calls nothing back, so the
    operation that asked simply does not happen.

    Tests install a chooser of their own that answers at once with the path a
    real user would have picked.
*/
class FileMan
{
public:
    /** The dialog kinds; those of 100 and above save, the others open. */
    enum Kind
    {
        loadProgram = 1, loadBank = 3, loadLibrary = 4, loadPresetBank = 10, loadPreset = 11,
        saveProgram = 101, saveBank = 103, saveLibrary = 104, savePresetBank = 110, savePreset = 111,
        saveMonitorSysex = 120, saveMonitorText = 121
    };

    struct DialogKind
    {
        int kind;
        bool save;
        juce::StringArray patterns;
        juce::String title;
    };

    using ChosenCallback = std::function<void (const juce::File& chosen)>;
    using ResultCallback = std::function<void (const juce::Result& result)>;
    using ReadCallback = std::function<void (const ProgramFiles::Read& read)>;

    /** Stands in for the native dialog: gets the kind and the file the dialog would
        start with, returns the user's choice (an empty File for "cancelled"). */
    using Chooser = std::function<juce::File (int kind, const juce::File& initialFile)>;

    //==============================================================================
    /** The row of the table for a kind; nullptr for an unknown kind. */
    static const DialogKind* dialogKind (int kind);

    /** The patterns joined with ";", or "*" when there are none. */
    static juce::String patternString (int kind);

    /** A saved path gets the kind's first extension unless the chosen name has an extension
        of its own (a "." after the last folder separator, 3 characters or more with the dot). */
    static juce::String withSaveExtension (const juce::String& path, int kind);

    /** The folder a save dialog opens in: "Merrowfold" beside the application-data folder. */
    static juce::File saveFolder();

    //==============================================================================
    /** Shows the dialog of the kind; calls back with the chosen file (the save-name
        extension rule applied), or not at all when the user cancels. */
    static void chooseFile (int kind, const juce::String& suggestedName, ChosenCallback onChosen);

    /** Replaces the native dialogs (an empty function restores them). */
    static void setChooserForTesting (Chooser chooser);

    //==============================================================================
    /** Asks for a program file and reads it; the callback gets the program or the reason. */
    static void chooseAndLoadProgram (ReadCallback onRead);

    /** Asks for a bank file and reads it; the callback gets the programs or the reason. */
    static void chooseAndLoadBank (ReadCallback onRead);

    /** Asks where to save and writes the bytes there (the old file is replaced only once
        the new one is complete). */
    static void chooseAndSave (int kind, const juce::String& suggestedName, const juce::MemoryBlock& bytes,
                               ResultCallback onSaved);

    /** Saves a program's 1176-byte edit-buffer message under a chosen name. */
    static void saveProgramFile (const juce::MemoryBlock& message, const juce::String& name, ResultCallback onSaved);

    /** Saves the 99 slots of a bank as program dumps of the given bank number. */
    static void saveBankFile (const Bank_Program& bank, int bankNumber, const juce::String& name, ResultCallback onSaved);

private:
    FileMan() = delete;
};
