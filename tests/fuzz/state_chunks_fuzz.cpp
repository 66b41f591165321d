// Both state-chunk restores of the device controller (the host's full state
// with its bypass switch, and the current-program chunk), on exact-size chunks.
//
// Properties: a refused chunk changes nothing; a taken one gives back, when
// saved again, exactly the entries and program it held.

#include "FuzzSupport.h"
#include "device/MidiCntrState.h"
#include "device/PresetBankState.h"
#include "device/midi/VirtualMidiService.h"

namespace
{
    // Creates the controller and its virtual MIDI service on the first call and never deletes
    // them, so they carry over from one fuzz input to the next. A refused chunk is therefore
    // checked against whatever state earlier inputs left behind.
    MidiCntrState& controller()
    {
        static auto* service = new VirtualMidiService();
        static auto* state = new MidiCntrState (*service, FuzzSupport::scratchFolder());
        return *state;
    }

    // Everything a restore could change: every slot's bytes, the current program record and the
    // preset index. Taking one before and one after a refused restore shows whether anything
    // moved.
    struct Snapshot
    {
        juce::MemoryBlock slots;
        ProgramRecord current;
        int presetIndex;

        static Snapshot of (MidiCntrState& c)
        {
            // The preset index is read with load(), so it is an atomic member of the controller.
            return { c.getProgramBank().allSlotData(), c.currentProgramData(), c.presetIndex.load() };
        }

        bool operator== (const Snapshot& o) const
        {
            return slots == o.slots && current == o.current && presetIndex == o.presetIndex;
        }
    };

    // Gives the same offset into two buffers, so each memcmp below lines up the saved chunk with
    // the fuzzed input field by field.
    const juce::uint8* at (const uint8_t* data, int offset) { return data + offset; }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& c = controller();

    // The readers alone.
    if (const auto full = StateChunk::readFull (data, size))
    {
        // A chunk the reader accepts always holds one bank's worth of entries. It holds a program
        // only when the input reaches presetIndexOffset, so a shorter chunk carries entries alone.
        FUZZ_CHECK (full->entries.getSize() == (size_t) ProgramFormat::bankBytes);
        FUZZ_CHECK (full->program.has_value() == (size >= (size_t) StateChunk::presetIndexOffset));
    }

    // The result is ignored: this runs the bypass reader on any bytes so that crashes or
    // out-of-range reads get caught.
    StateChunk::readBypass (data, size);

    // The full restore.
    const auto before = Snapshot::of (c);

    // After a successful restore, saving again must give back the input's entry bytes unchanged at
    // the same offset.
    if (PresetBankState::restoreFull (c, data, size))
    {
        const auto saved = PresetBankState::saveFull (c);
        FUZZ_CHECK (std::memcmp (at (static_cast<const uint8_t*> (saved.getData()), StateChunk::entriesOffset),
                                 at (data, StateChunk::entriesOffset), (size_t) ProgramFormat::bankBytes) == 0);

        // The program is compared only when the input was long enough to hold one, which is the
        // same condition the reader check above uses.
        if (size >= (size_t) StateChunk::presetIndexOffset)
            FUZZ_CHECK (std::memcmp (at (static_cast<const uint8_t*> (saved.getData()), StateChunk::programOffset),
                                     at (data, StateChunk::programOffset), (size_t) ProgramFormat::recordSize) == 0);
    }
    else
    {
        // A refused chunk must leave the slots, the current program and the preset index exactly
        // as they were.
        FUZZ_CHECK (Snapshot::of (c) == before);
    }

    // The current-program restore.
    const auto beforeProgram = Snapshot::of (c);

    // This restore starts from whatever state the full restore just left, which is why a fresh
    // snapshot is taken first.
    if (PresetBankState::restoreProgram (c, data, size))
    {
        const auto saved = PresetBankState::saveProgram (c);
        // A saved program chunk always has this one size, and its record follows the header at the
        // same offset as in the input.
        FUZZ_CHECK (saved.getSize() == (size_t) StateChunk::programChunkSize);
        FUZZ_CHECK (std::memcmp (at (static_cast<const uint8_t*> (saved.getData()), StateChunk::programHeaderSize),
                                 at (data, StateChunk::programHeaderSize), (size_t) ProgramFormat::recordSize) == 0);
    }
    else
    {
        FUZZ_CHECK (Snapshot::of (c) == beforeProgram);
    }

    return 0;
}
