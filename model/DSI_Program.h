#pragma once

#include "ProgramPacking.h"

//==============================================================================
/**
    One program record with its name text: the object through which a record
    is unpacked from a dump, named, and packed into an edit-buffer message.

    Every new instance holds the init program. The data is normally 1024 bytes
    but may be shorter after setData; the reading functions treat missing bytes
    as described on each.
*/
class DSI_Program
{
public:
    /** Creates a program holding the init program, with an empty name text. */
    DSI_Program();

    /** The data becomes the first min (1024, size) bytes given. */
    void setData (const void* bytes, size_t size);

    /** Takes a raw record (1024 bytes), an edit-buffer message (1176) or a program
        dump (1178), without looking at the header bytes; any other length returns
        false and changes nothing. On success the name text is rebuilt. */
    bool loadMessage (const void* bytes, size_t size);

    /** Stores the first 16 characters of the text (padded with spaces) as the name. */
    void setName (const juce::String& text);

    /** Rebuilds the name text from the record's name bytes and returns it. */
    juce::String nameText();

    /** The name text as last set or rebuilt. */
    juce::String getNameText() const;

    /** The 1176-byte edit-buffer message: F0 01 2B 03, the packed record, F7. */
    juce::MemoryBlock packEditBuffer() const;

    /** The library category (byte 426), 0 when the data is too short to hold it. */
    int category() const;

    /** The record bytes. */
    const juce::MemoryBlock& getData() const;

private:
    juce::MemoryBlock data;
    juce::String name;

    JUCE_LEAK_DETECTOR (DSI_Program)
};
