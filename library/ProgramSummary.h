#pragma once

#include "model/ProgramPacking.h"
#include <vector>

//==============================================================================
/**
    The texts a list shows for one program record: its name, its library
    category, its A/B mode tag ("NOR", "A + B", "A | B") and the arpeggiator
    mark "(A)". They come from the bank model, so a program reads the same in
    a bank, the library, the preset bank and the file tool.
*/
struct ProgramSummary
{
    juce::String name;
    int category = 0;
    juce::String categoryName;
    juce::String layerTag;
    juce::String arpMark;

    /** The texts of one record. */
    static ProgramSummary of (const ProgramRecord& record);

    /** Only the name, trailing spaces removed (cheap: for filtering large libraries). */
    static juce::String nameOf (const ProgramRecord& record);

    /** The texts of many records, in order. */
    static std::vector<ProgramSummary> of (const std::vector<ProgramRecord>& records);
};
