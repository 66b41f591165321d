/*
 * Holds a bank of up to numSlots program records as one contiguous byte vector, plus a separate
 * current record, all guarded by one spin lock. The storage grows only as far as the highest slot
 * written, so a slot may be missing or only partly present. Readers therefore copy a slot under
 * the lock into a SlotCopy and derive texts from that copy outside the lock, reading absent bytes
 * as zero. Whole banks are filled from sysex dump runs, factory data or the init program, and
 * replacements counts whole-record replacements of the current record.
 */
#include "Bank_Program.h"
#include "DSI_Program.h"
#include "FactoryBanks.h"

namespace
{
    using Lock = juce::SpinLock::ScopedLockType;

    // This is the slot stride: slot s starts at byte s * recordBytes of the storage.
    constexpr size_t recordBytes = (size_t) ProgramFormat::recordSize;

    // Bytes past the end of a short copy read as zero, so a partly stored slot still yields a
    // name, category and tags without reading beyond its data.
    juce::uint8 byteAt (const juce::uint8* bytes, size_t size, int i)
    {
        return (size_t) i < size ? bytes[i] : (juce::uint8) 0;
    }

    // Zero bytes are skipped rather than ending the name, so characters after a zero are kept;
    // trailing spaces stay here and are trimmed by slotName.
    juce::String nameOf (const juce::uint8* bytes, size_t size)
    {
        juce::String text;

        for (int i = 0; i < ProgramFormat::nameLength; ++i)
            if (const auto c = byteAt (bytes, size, ProgramFormat::nameOffset + i))
                text << juce::String::charToString ((juce::juce_wchar) c);

        return text;
    }

    juce::String arpMarkOf (const juce::uint8* bytes, size_t size)
    {
        const bool arpOn = byteAt (bytes, size, ProgramFormat::arpOnA) != 0
                        || byteAt (bytes, size, ProgramFormat::arpOnB) != 0;
        return arpOn ? "(A)" : "";
    }

    juce::String layerTagOf (const juce::uint8* bytes, size_t size)
    {
        // Only layer-mode values 0, 1 and 2 have a tag; any other value shows an empty tag.
        switch (byteAt (bytes, size, ProgramFormat::layerModeOffset))
        {
            case 0:  return "NOR";
            case 1:  return "A + B";
            case 2:  return "A | B";
            default: return {};
        }
    }

    bool isSlot (int slot)
    {
        return slot >= 0 && slot < ProgramFormat::numSlots;
    }
}

//==============================================================================
struct Bank_Program::SlotCopy
{
    ProgramRecord bytes {};
    // The number of slot bytes that exist in storage: 0 for a slot never written, and less than
    // recordBytes when storage ends inside the slot.
    size_t size = 0;

    const juce::uint8* data() const noexcept    { return bytes.data(); }
};

//==============================================================================
Bank_Program::Bank_Program (const juce::String& bankName)
    : name (bankName)
{
    slots.reserve ((size_t) ProgramFormat::bankBytes);
}

const juce::String& Bank_Program::getName() const
{
    return name;
}

int Bank_Program::numSlots() const
{
    const Lock sl (lock);
    // Rounds up, so a final partial slot counts; for example, recordBytes + 1 stored bytes gives 2
    // slots.
    return (int) ((slots.size() + recordBytes - 1) / recordBytes);
}

//==============================================================================
Bank_Program::SlotCopy Bank_Program::copySlot (int slot) const
{
    SlotCopy copy;

    // A slot outside 0..numSlots - 1 gives an all-zero copy with size 0, without taking the lock.
    if (! isSlot (slot))
        return copy;

    const auto start = (size_t) slot * recordBytes;
    const Lock sl (lock);

    if (start < slots.size())
    {
        copy.size = juce::jmin (recordBytes, slots.size() - start);
        std::memcpy (copy.bytes.data(), slots.data() + start, copy.size);
    }

    return copy;
}

// The caller holds the lock and has checked the slot. Bytes beyond recordBytes are dropped, and
// any gap below start is filled with zeros by the resize.
void Bank_Program::writeSlotLocked (int slot, const void* bytes, size_t size)
{
    const auto start = (size_t) slot * recordBytes;
    size = juce::jmin (size, recordBytes);

    // The storage holds 99 slots' worth of capacity, so growing here never allocates.
    if (slots.size() < start + size)
        slots.resize (start + size, 0);

    std::memcpy (slots.data() + start, bytes, size);
}

juce::MemoryBlock Bank_Program::slotData (int slot) const
{
    const auto copy = copySlot (slot);
    return { copy.data(), copy.size };
}

ProgramRecord Bank_Program::slotRecord (int slot) const
{
    return copySlot (slot).bytes;
}

void Bank_Program::storeSlot (int slot, const void* bytes, size_t size)
{
    // A null pointer or a zero size leaves the bank unchanged.
    if (! isSlot (slot) || bytes == nullptr || size == 0)
        return;

    const Lock sl (lock);
    writeSlotLocked (slot, bytes, size);
}

void Bank_Program::storeSlot (int slot, const ProgramRecord& record)
{
    storeSlot (slot, record.data(), record.size());
}

juce::String Bank_Program::slotName (int slot) const
{
    const auto copy = copySlot (slot);
    return nameOf (copy.data(), copy.size).trimEnd();
}

int Bank_Program::slotCategory (int slot) const
{
    const auto copy = copySlot (slot);
    return byteAt (copy.data(), copy.size, ProgramFormat::categoryOffset);
}

void Bank_Program::setSlotCategory (int slot, int category)
{
    if (! isSlot (slot))
        return;

    const auto at = (size_t) slot * recordBytes + (size_t) ProgramFormat::categoryOffset;
    const Lock sl (lock);

    // A category written to a slot whose bytes are not stored yet is ignored rather than growing
    // the storage.
    if (at < slots.size())
        slots[at] = (juce::uint8) category;
}

juce::String Bank_Program::slotArpMark (int slot) const
{
    const auto copy = copySlot (slot);
    return arpMarkOf (copy.data(), copy.size);
}

juce::String Bank_Program::slotLayerTag (int slot) const
{
    const auto copy = copySlot (slot);
    return layerTagOf (copy.data(), copy.size);
}

//==============================================================================
ProgramRecord Bank_Program::currentData() const
{
    const Lock sl (lock);
    return current;
}

void Bank_Program::setCurrent (const void* bytes, size_t size)
{
    setCurrent (recordFromBytes (bytes, size));
}

void Bank_Program::setCurrent (const ProgramRecord& record)
{
    const Lock sl (lock);
    current = record;
    // Only whole-record replacements are counted; setCurrentByte changes a single byte without
    // incrementing replacements.
    ++replacements;
}

juce::uint8 Bank_Program::currentByte (int i) const
{
    if (i < 0 || i >= ProgramFormat::recordSize)
        return 0;

    const Lock sl (lock);
    return current[(size_t) i];
}

void Bank_Program::setCurrentByte (int i, juce::uint8 value)
{
    if (i < 0 || i >= ProgramFormat::recordSize)
        return;

    const Lock sl (lock);
    current[(size_t) i] = value;
}

juce::String Bank_Program::currentName() const
{
    const auto record = currentData();
    return nameOf (record.data(), record.size());
}

juce::String Bank_Program::currentArpMark() const
{
    const auto record = currentData();
    return arpMarkOf (record.data(), record.size());
}

juce::String Bank_Program::currentLayerTag() const
{
    const auto record = currentData();
    return layerTagOf (record.data(), record.size());
}

int Bank_Program::currentCategory() const
{
    return currentByte (ProgramFormat::categoryOffset);
}

//==============================================================================
void Bank_Program::storeSlotAndCurrent (int slot, const ProgramRecord& record)
{
    // One lock covers both writes, so no reader sees the slot and the current record out of step.
    const Lock sl (lock);

    if (isSlot (slot))
        writeSlotLocked (slot, record.data(), record.size());

    current = record;
    ++replacements;
}

ProgramRecord Bank_Program::copyCurrentToSlot (int slot)
{
    const Lock sl (lock);

    if (isSlot (slot))
        writeSlotLocked (slot, current.data(), current.size());

    return current;
}

juce::MemoryBlock Bank_Program::packSlot (int slot) const
{
    const auto copy = copySlot (slot);

    DSI_Program program;
    // Only copy.size bytes are passed, so a short slot hands over fewer than recordBytes.
    program.setData (copy.data(), copy.size);
    return program.packEditBuffer();
}

void Bank_Program::loadSysExBank (const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return;

    const auto* dumps = static_cast<const juce::uint8*> (bytes);
    // Trailing bytes short of a whole dump are ignored; for example, two and a half dumps' worth
    // gives a count of 2.
    const auto count = (int) (size / (size_t) ProgramFormat::programDumpSize);

    // A dump's own bank and program bytes are not trusted: its position in the
    // run alone selects the slot. A run of more than 99 dumps keeps the first 99,
    // which is the bank in the order it was sent; the rest are dropped.
    const auto used = juce::jmin (count, ProgramFormat::numSlots);

    std::vector<juce::uint8> loaded;
    loaded.reserve ((size_t) used * recordBytes);

    for (int k = 0; k < used; ++k)
    {
        DSI_Program program;
        program.loadMessage (dumps + (size_t) k * (size_t) ProgramFormat::programDumpSize,
                             (size_t) ProgramFormat::programDumpSize);
        const auto* record = static_cast<const juce::uint8*> (program.getData().getData());
        loaded.insert (loaded.end(), record, record + program.getData().getSize());
    }

    // A full run replaces the storage in one assignment. A shorter run overwrites slots 0..used -
    // 1 and leaves later slots as they were.
    if (used == ProgramFormat::numSlots)
    {
        setAllSlotData (loaded.data(), loaded.size());
        return;
    }

    for (int k = 0; k < used; ++k)
        storeSlot (k, loaded.data() + (size_t) k * recordBytes, recordBytes);
}

bool Bank_Program::loadFactoryBank (int n)
{
    const auto* bank = FactoryBanks::factoryBank (n);

    // An unknown bank number leaves the slots untouched and returns false.
    if (bank == nullptr)
        return false;

    setAllSlotData (bank, (size_t) ProgramFormat::bankBytes);
    return true;
}

void Bank_Program::initialiseBank()
{
    const auto& init = initProgram();
    const Lock sl (lock);

    // Every slot is filled with the init program, which also becomes current; unlike setCurrent,
    // this does not increment replacements.
    slots.resize ((size_t) ProgramFormat::bankBytes);

    for (int s = 0; s < ProgramFormat::numSlots; ++s)
        std::memcpy (slots.data() + (size_t) s * recordBytes, init.data(), recordBytes);

    current = init;
}

//==============================================================================
juce::MemoryBlock Bank_Program::allSlotData() const
{
    // The block is sized for a full bank before locking, so the lock covers only the copy; setSize
    // then cuts it down to the bytes actually stored.
    juce::MemoryBlock copy ((size_t) ProgramFormat::bankBytes);
    size_t size = 0;

    {
        const Lock sl (lock);
        size = slots.size();
        copy.copyFrom (slots.data(), 0, size);
    }

    copy.setSize (size);
    return copy;
}

void Bank_Program::setAllSlotData (const void* bytes, size_t size)
{
    // A null pointer empties the storage. Input longer than bankBytes keeps only its first
    // bankBytes bytes.
    if (bytes == nullptr)
        size = 0;

    const auto* first = static_cast<const juce::uint8*> (bytes);
    const auto used = juce::jmin (size, (size_t) ProgramFormat::bankBytes);

    const Lock sl (lock);
    slots.assign (first, first + used);
}
