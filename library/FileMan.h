#pragma once

#include "model/ProgramFiles.h"
#include <functional>
#include <memory>

namespace juce { class FileChooser; }

//==============================================================================
/**
    The file dialogs of the librarian: a table of dialog kinds (title, file
    patterns, open or save) and the native file choosers that show them.

    Choosers run asynchronously: inside a host a modal loop can freeze the
    host, so every operation takes a callback that runs on the message thread
    once the user has chosen. A cancelled dialog calls nothing back, so the
    operation that asked simply does not happen.

    Each owner (the editor, the library window) holds one, made with the
    application-data folder of its instance: save dialogs open beside that
    folder. One native dialog is open per FileMan at a time; a new one
    replaces the old, and destroying the FileMan closes it without a call.

    Tests install a chooser of their own on the instance, which answers at
    once with the path a real user would have picked.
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

    //==============================================================================
    /** Dialogs for the instance whose application-data folder this is. */
    explicit FileMan (const juce::File& applicationDataFolder);
    ~FileMan();

    /** The folder a save dialog opens in: "Merrowfold" beside the application-data folder. */
    juce::File saveFolder() const;

    /** Shows the dialog of the kind; calls back with the chosen file (the save-name
        extension rule applied), or not at all when the user cancels. */
    void chooseFile (int kind, const juce::String& suggestedName, ChosenCallback onChosen);

    /** Replaces this instance's native dialogs (an empty function restores them). */
    void setChooser (Chooser chooser);

    /** True while a native dialog of this instance is open. */
    bool isDialogOpen() const noexcept                  { return active != nullptr; }

    //==============================================================================
    /** Asks for a program file and reads it; the callback gets the program or the reason. */
    void chooseAndLoadProgram (ReadCallback onRead);

    /** Asks for a bank file and reads it; the callback gets the programs or the reason. */
    void chooseAndLoadBank (ReadCallback onRead);

    /** Asks where to save and writes the bytes there (the old file is replaced only once
        the new one is complete). */
    void chooseAndSave (int kind, const juce::String& suggestedName, const juce::MemoryBlock& bytes,
                        ResultCallback onSaved);

    /** Saves a program's 1176-byte edit-buffer message under a chosen name. */
    void saveProgramFile (const juce::MemoryBlock& message, const juce::String& name, ResultCallback onSaved);

    /** Saves the 99 slots of a bank as program dumps of the given bank number. */
    void saveBankFile (const Bank_Program& bank, int bankNumber, const juce::String& name, ResultCallback onSaved);

private:
    void launchNative (const DialogKind& row, const juce::File& initial, ChosenCallback finish);

    const juce::File applicationDataFolder;
    Chooser chooser;
    std::unique_ptr<juce::FileChooser> active;

    JUCE_DECLARE_NON_COPYABLE (FileMan)
};
