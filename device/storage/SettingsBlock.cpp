/*
 * Keeps a fixed-size byte block of settings mirrored to a file, with access by byte and by
 * big-endian 32-bit word. load() reads the file or falls back to defaults, keeps the channel in
 * range and snapshots the result as loaded. save() merges only the bytes changed since that
 * snapshot into the file as it is now, holding the lock shared across processes. loadDelays() and
 * storeDelays() keep a delay table and its mode behind a marker word.
 */
#include "SettingsBlock.h"
#include "device/storage/DataFolder.h"

SettingsBlock::SettingsBlock()
{
    bytes.fill (0);
}

void SettingsBlock::setDefaults()
{
    bytes.fill (0);
    bytes[0] = bytes[1] = bytes[2] = 255;
    bytes[3] = 100;
}

void SettingsBlock::sync (const juce::File& file, bool write)
{
    if (write)
        save (file);
    else
        load (file);
}

bool SettingsBlock::read (const juce::File& file, Bytes& into)
{
    juce::MemoryBlock content;

    // A shorter file is refused and into stays as it was; a longer one gives only its first bytes.
    if (! file.existsAsFile() || ! file.loadFileAsData (content) || content.getSize() < (size_t) size)
        return false;

    std::memcpy (into.data(), content.getData(), into.size());
    return true;
}

void SettingsBlock::load (const juce::File& file)
{
    const bool existed = file.existsAsFile();

    if (! read (file, bytes))
        setDefaults();

    keepChannelInRange();
    // The snapshot is taken after the clamp, so the clamp alone does not count as an edit at save.
    loaded = bytes;

    // Only a missing file is created; an existing but short one keeps its bytes on disk.
    if (! existed)
        DataFolder::writeAtomically (file, bytes.data(), bytes.size());
}

bool SettingsBlock::save (const juce::File& file)
{
    return DataFolder::updateExclusively (file.getFileName(), [this, &file]
    {
        // Another instance may have saved since: its changes stay, ours go over them.
        Bytes merged = loaded;
        // When the file cannot be read, merged stays the snapshot and only our changes differ from
        // it.
        read (file, merged);

        // If we changed the channel and another instance changed byte 40, the file ends up with
        // both changes.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != loaded[i])
                merged[i] = bytes[i];

        if (! DataFolder::writeAtomically (file, merged.data(), merged.size()))
            return false;

        loaded = bytes;
        return true;
    });
}

void SettingsBlock::keepChannelInRange() noexcept
{
    // 0 and 17..255 both become channel 1.
    if (bytes[channelByte] < 1 || bytes[channelByte] > 16)
        bytes[channelByte] = 1;
}

juce::uint8 SettingsBlock::get (int index) const noexcept
{
    // An index outside the block reads 0 and set() ignores it, so a word at the very end reads its
    // missing bytes as zeros.
    return juce::isPositiveAndBelow (index, size) ? bytes[(size_t) index] : 0;
}

void SettingsBlock::set (int index, juce::uint8 value) noexcept
{
    if (juce::isPositiveAndBelow (index, size))
        bytes[(size_t) index] = value;
}

juce::uint32 SettingsBlock::get32 (int offset) const noexcept
{
    return ((juce::uint32) get (offset) << 24) | ((juce::uint32) get (offset + 1) << 16)
         | ((juce::uint32) get (offset + 2) << 8) | (juce::uint32) get (offset + 3);
}

void SettingsBlock::set32 (int offset, juce::uint32 value) noexcept
{
    for (int i = 0; i < 4; ++i)
        set (offset + i, (juce::uint8) (value >> (24 - 8 * i)));
}

juce::Array<int> SettingsBlock::loadDelays()
{
    // Without the marker, the table is started: six zero entries, mode 402 and entry 6 at 0.
    if (get32 (latencyMarkerOffset) != latencyMarker)
    {
        set32 (latencyMarkerOffset, latencyMarker);

        for (int i = 0; i < 6; ++i)
            set32 (delayTableOffset + 4 * i, 0);

        set32 (delayPresetOffset, 402);
        set32 (delayEntry6Offset, 0);
    }

    juce::Array<int> delays;

    for (int i = 0; i < 6; ++i)
        delays.add ((int) get32 (delayTableOffset + 4 * i));

    // Seven values in all: six from the table, then entry 6 from its own offset.
    delays.add ((int) get32 (delayEntry6Offset));
    return delays;
}

void SettingsBlock::storeDelays (int delayMode, const juce::Array<int>& delays)
{
    // Writing the marker keeps a later loadDelays() from resetting these values; juce::Array's
    // operator[] gives 0 for entries delays lacks.
    set32 (latencyMarkerOffset, latencyMarker);

    for (int i = 0; i < 6; ++i)
        set32 (delayTableOffset + 4 * i, (juce::uint32) delays[i]);

    set32 (delayEntry6Offset, (juce::uint32) delays[6]);
    set32 (delayPresetOffset, (juce::uint32) delayMode);
}
