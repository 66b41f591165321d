#pragma once

#include <juce_graphics/juce_graphics.h>
#include <optional>

//==============================================================================
/**
    The editor's remembered geometry, "pro12ltwh.dat" in the data folder: 100
    bytes of 16-bit big-endian values.

        0..7    main window x, y, width, height
        8..15   parameter panel x, y (written as 0), width, height
        16..23  keyboard x, y (written as 0), width, height
        24..25  zoom x 1000,  26..27 keyboard scale x 1000
        28..99  zeros

    Values are unsigned: a window placed left of or above the main screen is
    remembered at 0, which keeps it reachable.
*/
struct EditorLayoutFile
{
    static constexpr const char* fileName = "pro12ltwh.dat";
    static constexpr int fileSize = 100;
    /** A shorter file is ignored: it cannot hold the zoom and scale. */
    static constexpr int usedSize = 28;

    juce::Rectangle<int> window, panel, keyboard;
    double zoom = 1.0;
    double keyboardScale = 1.0;

    /** The 100 bytes of the file. */
    juce::MemoryBlock toBytes() const;

    /** The layout the bytes hold; nothing for fewer than 28 bytes. */
    static std::optional<EditorLayoutFile> fromBytes (const void* bytes, size_t size);

    /** Reads the layout file of the data folder inside that application-data folder;
        nothing when it is missing or too short. */
    static std::optional<EditorLayoutFile> read (const juce::File& applicationDataFolder);

    /** Writes the layout file (crash-safe); false when it could not be written. */
    bool write (const juce::File& applicationDataFolder) const;
};
