#pragma once

#include "model/ParameterTable.h"
#include "model/ProgramPacking.h"
#include <vector>

//==============================================================================
/**
    How two program records differ, in the words a musician reads: every
    parameter by its name ("A LPF Freq", "B Shape 2") with the display text of
    both values, the program's name and library category, and the bytes no
    parameter names as "byte N" with both numbers.

    Pure functions of the records; the order is the record's (name, then
    category, then the parameters and bytes of layer A and layer B).
*/
namespace ProgramDiff
{
    /** One difference between a left and a right record. */
    struct Difference
    {
        enum class Kind { name, category, parameter, byte };

        Kind kind = Kind::parameter;
        int index = -1;            // the record byte (the first name byte for the name)
        juce::String label;        // "Name", "Category", "A LPF Freq", "byte 64"
        juce::String left, right;  // the texts of both values

        /** One line: label, then left -> right. */
        juce::String describe() const;

        bool operator== (const Difference& other) const
        {
            return kind == other.kind && index == other.index && label == other.label
                && left == other.left && right == other.right;
        }
    };

    /** Every difference between two records, in record order; empty when they are equal. */
    std::vector<Difference> compare (const ProgramRecord& left, const ProgramRecord& right, const ParameterTable&);

    /** The name a parameter of the record goes by: "A " or "B " and the table's name, empty for unnamed bytes. */
    juce::String parameterLabel (int index, const ParameterTable&);

    /** The display text of a parameter's value (its number for unnamed bytes). */
    juce::String valueText (int index, int value, const ParameterTable&);
}
