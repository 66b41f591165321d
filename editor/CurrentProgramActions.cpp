/*
 * Keeps a private program clipboard and moves whole programs between it, program files and the
 * controller's current program. A copy stores the bytes in a fresh DSI_Program. Pasting and
 * loading turn bytes back into a record and apply them as one whole-program edit. File reads
 * arrive later through a callback guarded by a weak reference.
 */
#include "CurrentProgramActions.h"
#include "device/MidiCntrState.h"
#include "library/FileMan.h"

CurrentProgramActions::CurrentProgramActions (MidiCntrState& c, FileMan& f)
    : controller (c), files (f)
{
}

CurrentProgramActions::~CurrentProgramActions() = default;

//==============================================================================
void CurrentProgramActions::copyCurrent()
{
    copy (controller.currentProgramData());
    showAgain();
}

void CurrentProgramActions::copy (const ProgramRecord& record)
{
    // Each copy replaces the previous clipboard program rather than reusing it.
    clipboard = std::make_unique<DSI_Program>();
    clipboard->setData (record.data(), record.size());
    clipboard->nameText();
}

void CurrentProgramActions::paste()
{
    // Nothing happens when clipboardProgram gives nullopt.
    if (const auto program = clipboardProgram())
        load (*program);
}

std::optional<ProgramRecord> CurrentProgramActions::clipboardProgram() const
{
    if (clipboard == nullptr)
        return std::nullopt;

    const auto& data = clipboard->getData();
    // The record is rebuilt from the stored bytes on each call, and the clipboard keeps its own
    // copy.
    return recordFromBytes (data.getData(), data.getSize());
}

juce::String CurrentProgramActions::clipboardName() const
{
    return clipboard != nullptr ? clipboard->getNameText().trimEnd() : juce::String();
}

//==============================================================================
void CurrentProgramActions::chooseAndLoad()
{
    // The weak reference lets a read that finishes after this object is gone return without
    // touching it.
    files.chooseAndLoadProgram ([safe = juce::WeakReference<CurrentProgramActions> (this)] (const ProgramFiles::Read& read)
    {
        if (safe == nullptr)
            return;

        // A file that is refused says why: the person is waiting for it.
        if (read.ok() && ! read.programs.empty())
            safe->load (read.programs.front());
        else
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Load Single Program",
                                                    read.error.isNotEmpty() ? read.error : "The file holds no program.");
    });
}

void CurrentProgramActions::saveToFile()
{
    const auto record = controller.currentProgramData();
    // The record is packed through a temporary DSI_Program as an edit buffer and saved under the
    // current name.
    DSI_Program program;
    program.setData (record.data(), record.size());
    files.saveProgramFile (program.packEditBuffer(), currentName(), {});
}

void CurrentProgramActions::load (const ProgramRecord& record)
{
    // A pasted or loaded program waits to be sent: nothing goes to the instrument.
    controller.applyEdit (ProgramEdit::wholeProgram (ProgramEdit::Origin::program, record));
}

void CurrentProgramActions::showAgain()
{
    controller.postEvent (DeviceEvent::refresh());
}

juce::String CurrentProgramActions::currentName() const
{
    // Trailing spaces are cut, e.g. "Bass Lead   " becomes "Bass Lead", so saved file names carry
    // none.
    return controller.getProgramBank().currentName().trimEnd();
}
