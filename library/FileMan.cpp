/*
 * Keeps a fixed table of dialog kinds (title, file patterns, open or save) and shows the matching
 * file dialog for a kind. chooseFile looks the kind up, starts save dialogs at the suggested name
 * inside the save folder, and wraps the caller's callback so that a cancelled choice calls nothing
 * and a saved name gets the kind's extension. A chooser installed with setChooser answers at once
 * in place of the native dialog; otherwise launchNative keeps the one open juce::FileChooser in
 * active until it answers. The load and save helpers sit on top of chooseFile, either reading the
 * chosen file through ProgramFileIO or writing a byte block that was captured when the call was
 * made.
 */
#include "FileMan.h"
#include "library/ProgramFileIO.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    const std::vector<FileMan::DialogKind>& dialogKinds()
    {
        // Built once on first use and never changed, so the row pointers that dialogKind hands out
        // stay valid for the program's life.
        static const std::vector<FileMan::DialogKind> kinds {
            { FileMan::loadProgram,    false, { "*.p12p", "*.syx" }, "Load Single Prophet 12 Program" },
            { FileMan::loadBank,       false, { "*.p12b", "*.syx" }, "Load Prophet 12 Program Bank" },
            { FileMan::loadLibrary,    false, { "*.p12l", "*.p12b" }, "Load Program 12 Library" },
            { FileMan::loadPresetBank, false, { "*.fxb" },            "Load FX Preset Bank" },
            { FileMan::loadPreset,     false, { "*.fxp" },            "Load FX Preset" },
            { FileMan::saveProgram,    true,  { "*.p12p", "*.syx" }, "Save Prophet 12 Program" },
            { FileMan::saveBank,       true,  { "*.p12b", "*.syx" }, "Save Prophet 12 Program Bank" },
            { FileMan::saveLibrary,    true,  { "*.p12l" },           "Save Prophet 12 Program Library" },
            { FileMan::savePresetBank, true,  { "*.fxb" },            "Save FX Preset Bank" },
            { FileMan::savePreset,     true,  { "*.fxp" },            "Save FX Preset" },
            { FileMan::saveMonitorSysex, true, { "*.syx" },           "Save the SysEx of the MIDI Monitor" },
            { FileMan::saveMonitorText,  true, { "*.txt" },           "Save the MIDI Monitor as Text" },
        };
        return kinds;
    }
}

//==============================================================================
const FileMan::DialogKind* FileMan::dialogKind (int kind)
{
    // A linear search where the first matching row wins; a kind missing from the table, such as 2,
    // gives nullptr.
    for (const auto& row : dialogKinds())
        if (row.kind == kind)
            return &row;

    return nullptr;
}

juce::String FileMan::patternString (int kind)
{
    const auto* row = dialogKind (kind);
    // For example, loadProgram gives "*.p12p;*.syx" and saveLibrary gives "*.p12l".
    const auto joined = row != nullptr ? row->patterns.joinIntoString (";") : juce::String();
    return joined.isEmpty() ? juce::String ("*") : joined;
}

juce::String FileMan::withSaveExtension (const juce::String& path, int kind)
{
    const auto* row = dialogKind (kind);

    // With an unknown kind there is no extension to add, so the path is returned unchanged.
    if (row == nullptr || row->patterns.isEmpty())
        return path;

    // Only a dot in the file's own name counts: a folder called "x.y" gives no extension.
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const int lastDot = path.lastIndexOfChar ('.');
    // For "/a/b.c/patch" the last dot comes before the last separator, so the extension is empty
    // and one gets added.
    const auto extension = lastDot > lastSeparator ? path.substring (lastDot) : juce::String();

    // The dot counts, so ".syx" keeps the name as it is, while "song.x" (extension ".x", length 2)
    // becomes "song.x.p12p" for saveProgram.
    if (extension.length() >= 3)
        return path;

    // The first pattern "*.p12p" loses everything up to its "*", so "patch" becomes "patch.p12p".
    return path + row->patterns[0].fromFirstOccurrenceOf ("*", false, false);
}

FileMan::FileMan (const juce::File& folder)
    : applicationDataFolder (folder)
{
}

FileMan::~FileMan() = default;

juce::File FileMan::saveFolder() const
{
    return applicationDataFolder.getParentDirectory().getChildFile ("Merrowfold");
}

//==============================================================================
void FileMan::chooseFile (int kind, const juce::String& suggestedName, ChosenCallback onChosen)
{
    const auto* row = dialogKind (kind);

    // An unknown kind or a missing callback shows no dialog and calls nothing.
    if (row == nullptr || onChosen == nullptr)
        return;

    const bool save = row->save;
    // Open dialogs and unnamed saves start from an empty File, which leaves the starting place to
    // the chooser.
    const auto initial = save && suggestedName.isNotEmpty() ? saveFolder().getChildFile (suggestedName) : juce::File();

    // Captured by value because it runs after this call returns while a native dialog is open.
    auto finish = [kind, save, onChosen] (const juce::File& result)
    {
        // An empty File means the user cancelled, so the caller's callback never runs.
        if (result == juce::File())
            return;

        onChosen (save ? juce::File (withSaveExtension (result.getFullPathName(), kind)) : result);
    };

    // The installed chooser answers synchronously, so onChosen has already run when chooseFile
    // returns.
    if (chooser != nullptr)
    {
        finish (chooser (kind, initial));
        return;
    }

    launchNative (*row, initial, std::move (finish));
}

void FileMan::setChooser (Chooser newChooser)
{
    chooser = std::move (newChooser);
}

void FileMan::launchNative (const DialogKind& row, const juce::File& initial, ChosenCallback finish)
{
    const int flags = row.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting
                               : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // A new dialog replaces one still open; destroying a FileChooser closes it unanswered.
    active = std::make_unique<juce::FileChooser> (row.title, initial, patternString (row.kind));

    active->launchAsync (flags, [this, finish] (const juce::FileChooser& done)
    {
        const auto result = done.getResult();

        // The chooser is still on the stack that called us: it is deleted afterwards.
        std::shared_ptr<juce::FileChooser> finished (std::move (active));
        // The posted message holds the last reference, so the chooser is deleted once control has
        // left its own callback.
        juce::MessageManager::callAsync ([finished] {});
        // active is cleared before this call, so isDialogOpen is false here, and a dialog opened
        // from finish replaces nothing still running.
        finish (result);
    });
}

//==============================================================================
//==============================================================================
void FileMan::chooseAndLoadProgram (ReadCallback onRead)
{
    chooseFile (loadProgram, {}, [onRead] (const juce::File& file)
    {
        // Both a successful read and a failed one reach onRead; a cancelled dialog reaches neither
        // the read nor onRead.
        if (onRead != nullptr)
            onRead (ProgramFileIO::readPrograms (file, ProgramFiles::Kind::program));
    });
}

void FileMan::chooseAndLoadBank (ReadCallback onRead)
{
    chooseFile (loadBank, {}, [onRead] (const juce::File& file)
    {
        if (onRead != nullptr)
            onRead (ProgramFileIO::readPrograms (file, ProgramFiles::Kind::bank));
    });
}

void FileMan::chooseAndSave (int kind, const juce::String& suggestedName, const juce::MemoryBlock& bytes,
                             ResultCallback onSaved)
{
    chooseFile (kind, suggestedName, [bytes, onSaved] (const juce::File& file)
    {
        // The file is written even when onSaved is empty, and only the report of the result is
        // skipped.
        const auto result = ProgramFileIO::writeFile (file, bytes);

        if (onSaved != nullptr)
            onSaved (result);
    });
}

void FileMan::saveProgramFile (const juce::MemoryBlock& message, const juce::String& name, ResultCallback onSaved)
{
    chooseAndSave (saveProgram, name, message, std::move (onSaved));
}

void FileMan::saveBankFile (const Bank_Program& bank, int bankNumber, const juce::String& name, ResultCallback onSaved)
{
    // The bank is copied now: it may change while the dialog is open.
    chooseAndSave (saveBank, name, ProgramFiles::bankFileBytes (bank, bankNumber), std::move (onSaved));
}
