#pragma once

#include "ProgramPacking.h"
#include <vector>

//==============================================================================
/**
    A named bank of up to 99 program records (the slots) plus the bank's current
    program.

    The slot data is one run of bytes, slot s at 1024 s; a new bank has no slots
    until its owner fills it, and a slot may be short when the data ends early.
    The bank is read and written from the MIDI input thread, the audio thread and
    the message thread: every access copies under a spin lock that is never held
    while allocating (the slot storage is reserved for 99 slots up front).
*/
class Bank_Program
{
public:
    /** Creates an empty bank with the given name and a zeroed current program. */
    explicit Bank_Program (const juce::String& bankName);

    /** The bank's name, e.g. "User Bank 1". */
    const juce::String& getName() const;

    /** The number of slots that hold data (99 once the bank is filled). */
    int numSlots() const;

    //==============================================================================
    /** The up to 1024 bytes of slot s (fewer when the slot data ends earlier). */
    juce::MemoryBlock slotData (int slot) const;

    /** Slot s as a whole record, zeros where the slot data ends early; allocates nothing. */
    ProgramRecord slotRecord (int slot) const;

    /** Writes the given bytes (at most 1024) over slot s; s outside 0..98 is ignored. */
    void storeSlot (int slot, const void* bytes, size_t size);

    /** Writes a whole record over slot s. */
    void storeSlot (int slot, const ProgramRecord& record);

    /** The name of slot s with trailing white space removed. */
    juce::String slotName (int slot) const;

    /** The library category of slot s (byte 426), 0 for a missing slot. */
    int slotCategory (int slot) const;

    /** Sets the library category of slot s. */
    void setSlotCategory (int slot, int category);

    /** "(A)" when either layer of slot s has its arpeggiator on, else empty. */
    juce::String slotArpMark (int slot) const;

    /** "NOR", "A + B", "A | B" or empty, by the layer mode of slot s. */
    juce::String slotLayerTag (int slot) const;

    //==============================================================================
    /** A copy of the current program. */
    ProgramRecord currentData() const;

    /** The current program becomes the first 1024 bytes given (missing bytes 0). */
    void setCurrent (const void* bytes, size_t size);

    /** The current program becomes the record. */
    void setCurrent (const ProgramRecord& record);

    /** Counts the times the current program was replaced as a whole (any thread). */
    juce::uint32 currentReplacements() const noexcept { return replacements.load(); }

    /** Byte i of the current program (0 outside the record). */
    juce::uint8 currentByte (int i) const;

    /** Sets byte i of the current program; i outside the record is ignored. */
    void setCurrentByte (int i, juce::uint8 value);

    /** The 16 name characters of the current program, not trimmed. */
    juce::String currentName() const;

    /** The arpeggiator mark of the current program. */
    juce::String currentArpMark() const;

    /** The layer tag of the current program. */
    juce::String currentLayerTag() const;

    /** The library category of the current program. */
    int currentCategory() const;

    //==============================================================================
    /** Writes the record to slot s and makes it the current program. */
    void storeSlotAndCurrent (int slot, const ProgramRecord& record);

    /** Writes the current program to slot s and returns a copy of it. */
    ProgramRecord copyCurrentToSlot (int slot);

    /** The 1176-byte edit-buffer message of slot s. */
    juce::MemoryBlock packSlot (int slot) const;

    /** Loads consecutive 1178-byte program dumps into the slots by position. */
    void loadSysExBank (const void* bytes, size_t size);

    /** Replaces the slots with factory bank n + 1 (n = 0..3); false when unavailable. */
    bool loadFactoryBank (int n);

    /** Makes every slot and the current program the init program. */
    void initialiseBank();

    //==============================================================================
    /** A copy of the whole slot data (101376 bytes once filled). */
    juce::MemoryBlock allSlotData() const;

    /** The slot data becomes the first 101376 bytes given. */
    void setAllSlotData (const void* bytes, size_t size);

private:
    struct SlotCopy;

    SlotCopy copySlot (int slot) const;
    void writeSlotLocked (int slot, const void* bytes, size_t size);

    const juce::String name;
    std::vector<juce::uint8> slots;
    ProgramRecord current {};
    std::atomic<juce::uint32> replacements { 0 };
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Program)
};
