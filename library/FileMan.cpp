#include "FileMan.h"
#include "device/storage/DataFolder.h"
#include "library/ProgramFileIO.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    const std::vector<FileMan::DialogKind>& dialogKinds()
    {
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

    FileMan::Chooser& testChooser()
    {
        static FileMan::Chooser chooser;
        return chooser;
    }

    //==============================================================================
    // The native chooser must outlive launchAsync until its callback has run. One
    // dialog is open at a time; a new one replaces the old, and whatever is still
    // open when JUCE shuts down is deleted with it.
    class ActiveChooser : private juce::DeletedAtShutdown
    {
    public:
        ~ActiveChooser() override       { clearSingletonInstance(); }

        static juce::FileChooser* hold (std::unique_ptr<juce::FileChooser> chooser)
        {
            auto& active = getInstance()->chooser;
            active = std::move (chooser);
            return active.get();
        }

        static void release (juce::FileChooser* finished)
        {
            if (auto* instance = getInstanceWithoutCreating())
                if (instance->chooser.get() == finished)
                    instance->chooser.reset();
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ActiveChooser)

    private:
        std::unique_ptr<juce::FileChooser> chooser;
    };

    JUCE_IMPLEMENT_SINGLETON (ActiveChooser)

    void launchNative (const FileMan::DialogKind& row, const juce::File& initial, FileMan::ChosenCallback finish)
    {
        const int flags = row.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                         | juce::FileBrowserComponent::warnAboutOverwriting
                                   : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

        auto* chooser = ActiveChooser::hold (std::make_unique<juce::FileChooser> (row.title, initial,
                                                                                  FileMan::patternString (row.kind)));
        chooser->launchAsync (flags, [finish, chooser] (const juce::FileChooser& done)
        {
            const auto result = done.getResult();
            // Not deleted here: the chooser is still on the stack that called us.
            juce::MessageManager::callAsync ([chooser] { ActiveChooser::release (chooser); });
            finish (result);
        });
    }
}

//==============================================================================
const FileMan::DialogKind* FileMan::dialogKind (int kind)
{
    for (const auto& row : dialogKinds())
        if (row.kind == kind)
            return &row;

    return nullptr;
}

juce::String FileMan::patternString (int kind)
{
    const auto* row = dialogKind (kind);
    const auto joined = row != nullptr ? row->patterns.joinIntoString (";") : juce::String();
    return joined.isEmpty() ? juce::String ("*") : joined;
}

juce::String FileMan::withSaveExtension (const juce::String& path, int kind)
{
    const auto* row = dialogKind (kind);

    if (row == nullptr || row->patterns.isEmpty())
        return path;

    // Only a dot in the file's own name counts: a folder called "x.y" gives no extension.
    const int lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const int lastDot = path.lastIndexOfChar ('.');
    const auto extension = lastDot > lastSeparator ? path.substring (lastDot) : juce::String();

    if (extension.length() >= 3)
        return path;

    return path + row->patterns[0].fromFirstOccurrenceOf ("*", false, false);
}

juce::File FileMan::saveFolder()
{
    return DataFolder::applicationData().getParentDirectory().getChildFile ("Merrowfold");
}

//==============================================================================
void FileMan::chooseFile (int kind, const juce::String& suggestedName, ChosenCallback onChosen)
{
    const auto* row = dialogKind (kind);

    if (row == nullptr || onChosen == nullptr)
        return;

    const bool save = row->save;
    const auto initial = save && suggestedName.isNotEmpty() ? saveFolder().getChildFile (suggestedName) : juce::File();

    auto finish = [kind, save, onChosen] (const juce::File& result)
    {
        if (result == juce::File())
            return;

        onChosen (save ? juce::File (withSaveExtension (result.getFullPathName(), kind)) : result);
    };

    if (testChooser() != nullptr)
    {
        finish (testChooser() (kind, initial));
        return;
    }

    launchNative (*row, initial, std::move (finish));
}

void FileMan::setChooserForTesting (Chooser chooser)
{
    testChooser() = std::move (chooser);
}

//==============================================================================
void FileMan::chooseAndLoadProgram (ReadCallback onRead)
{
    chooseFile (loadProgram, {}, [onRead] (const juce::File& file)
    {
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
