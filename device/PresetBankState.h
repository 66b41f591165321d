#pragma once

#include "device/MidiCntrState.h"
#include "model/StateChunk.h"

//==============================================================================
/**
    The device controller's preset bank ("Program Bank" and presetIndex) and
    its current program, saved into and restored from the state chunks.

    Saving has the side effect the format has always had: a controller whose
    program was never chosen (presetIndex -1) stores its current program into
    entry 0 and takes entry 0 as its program; the entries written are those
    from before. The program written is always the current program, unsaved
    edits included.

    Restoring makes the chunk's program the current program (the editor is
    told to refresh) and, when that changed the program, asks the controller
    for a total recall, so the instrument plays what was saved.

    Message thread only (the host's state calls, the preset-bank files).
*/
namespace PresetBankState
{
    /** The full chunk (102430 bytes). */
    juce::MemoryBlock saveFull (MidiCntrState& controller);

    /** Restores a full chunk: the 99 entries, then the program as the current program and
        presetIndex when the chunk holds them. False, and nothing changed, when the chunk
        does not hold all 99 entries. */
    bool restoreFull (MidiCntrState& controller, const void* data, size_t size);

    /** The program chunk (1057 bytes), after storing the current program into entry
        presetIndex (a negative presetIndex becomes 0). */
    juce::MemoryBlock saveProgram (MidiCntrState& controller);

    /** Restores a program chunk into entry presetIndex and the current program. False, and
        nothing changed, when the chunk is shorter than 1057 bytes. */
    bool restoreProgram (MidiCntrState& controller, const void* data, size_t size);

    /** Makes a record the content of entry presetIndex and the current program (the editor
        refreshes); nothing is sent to the instrument. */
    void applyProgram (MidiCntrState& controller, const ProgramRecord& program);
}
