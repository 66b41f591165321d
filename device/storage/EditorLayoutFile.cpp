/*
 * Converts the editor's geometry to and from its fixed 100-byte form and keeps that form in the
 * data folder. toBytes() and fromBytes() share one set of offsets, and values travel as 16-bit
 * big-endian numbers. write() replaces the file atomically; read() turns down files over 4096
 * bytes and hands the rest to fromBytes().
 */
#include "EditorLayoutFile.h"
#include "device/storage/DataFolder.h"

namespace
{
    constexpr double scaleFactor = 1000.0;

    // Zoom steps such as 0.7 are not exact in binary; without the nudge a few of
    // them would be stored one below (699) and come back a hair smaller each time.
    constexpr double truncationNudge = 1.0e-6;

    void put (juce::uint8* bytes, int at, int value)
    {
        // Clamped to 0..65535, so a negative x is stored as 0; high byte first, e.g. 1000 gives 3
        // then 232.
        const auto v = (unsigned) juce::jlimit (0, 0xffff, value);
        bytes[at] = (juce::uint8) (v / 256);
        bytes[at + 1] = (juce::uint8) (v % 256);
    }

    int get (const juce::uint8* bytes, int at)
    {
        return bytes[at] * 256 + bytes[at + 1];
    }

    int scaled (double value)
    {
        // The cast truncates: 0.7 × 1000 may come out as 699.999…, and the nudge lifts it to 700.
        return (int) (value * scaleFactor + truncationNudge);
    }

    // Writes width and height only; the x and y bytes keep their zeros unless written separately.
    void putSize (juce::uint8* bytes, int at, juce::Rectangle<int> r)
    {
        put (bytes, at + 4, r.getWidth());
        put (bytes, at + 6, r.getHeight());
    }

    juce::Rectangle<int> getRectangle (const juce::uint8* bytes, int at)
    {
        return { get (bytes, at), get (bytes, at + 2), get (bytes, at + 4), get (bytes, at + 6) };
    }
}

juce::MemoryBlock EditorLayoutFile::toBytes() const
{
    juce::MemoryBlock block ((size_t) fileSize, true);
    auto* bytes = static_cast<juce::uint8*> (block.getData());

    put (bytes, 0, window.getX());
    put (bytes, 2, window.getY());
    // The window's x and y were written just above. The panel and keyboard rows below keep x and y
    // at 0.
    putSize (bytes, 0, window);
    putSize (bytes, 8, panel);
    putSize (bytes, 16, keyboard);
    put (bytes, 24, scaled (zoom));
    put (bytes, 26, scaled (keyboardScale));
    return block;
}

std::optional<EditorLayoutFile> EditorLayoutFile::fromBytes (const void* data, size_t size)
{
    // Bytes past 28 are ignored, so the zero padding is never checked.
    if (data == nullptr || size < (size_t) usedSize)
        return std::nullopt;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    EditorLayoutFile layout;
    layout.window = getRectangle (bytes, 0);
    layout.panel = getRectangle (bytes, 8);
    layout.keyboard = getRectangle (bytes, 16);
    // Divided back, 700 reads as 0.7; the largest value that can be stored is 65.535.
    layout.zoom = get (bytes, 24) / scaleFactor;
    layout.keyboardScale = get (bytes, 26) / scaleFactor;
    return layout;
}

std::optional<EditorLayoutFile> EditorLayoutFile::read (const juce::File& applicationDataFolder)
{
    const auto file = DataFolder::file (fileName, applicationDataFolder);

    // The layout is a few dozen bytes; anything far larger is not ours.
    if (! file.existsAsFile() || file.getSize() > 4096)
        return std::nullopt;

    juce::MemoryBlock content;

    if (! file.loadFileAsData (content))
        return std::nullopt;

    return fromBytes (content.getData(), content.getSize());
}

bool EditorLayoutFile::write (const juce::File& applicationDataFolder) const
{
    const auto bytes = toBytes();
    return DataFolder::writeAtomically (DataFolder::file (fileName, applicationDataFolder), bytes.getData(), bytes.getSize());
}
