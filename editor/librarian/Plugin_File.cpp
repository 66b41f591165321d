/*
 * Gives ProgramList one row per preset bank entry, numbered 01 upward, with "HOST PROGRAM" on the
 * bank's current entry.
 */
#include "Plugin_File.h"

Plugin_File::Plugin_File (const PresetBank& b)
    : bank (b)
{
    connectRows();
}

int Plugin_File::rowCount()
{
    return bank.numEntries();
}

ProgramList::Row Plugin_File::rowAt (int row)
{
    return { juce::String (row + 1).paddedLeft ('0', 2), bank.entryName (row),
             row == bank.currentEntry() ? juce::String ("HOST PROGRAM") : juce::String() };
}
