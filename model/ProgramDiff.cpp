/*
 * Compares two program records byte by byte and turns each difference into a label with a text for
 * each side. The program's name and its layer-A category byte are reported first, each as one
 * entry. The loop over the whole record then skips those bytes and reports every other changed
 * byte. parameterLabel decides how: a named byte becomes a parameter shown through the ParDes
 * display text of its display type, and an unnamed one becomes a bare byte number.
 */
#include "ProgramDiff.h"
#include "model/ParDes.h"

namespace ProgramDiff
{
namespace
{
    using Kind = Difference::Kind;

    bool isNameByte (int index) noexcept
    {
        return index >= ProgramFormat::nameOffset && index < ProgramFormat::nameOffset + ProgramFormat::nameLength;
    }

    juce::String nameOf (const ProgramRecord& record)
    {
        juce::String name;

        for (int i = 0; i < ProgramFormat::nameLength; ++i)
        {
            // Bytes outside printable ASCII (32..126) show as '?', so a control byte in the name
            // stays visible. trimEnd then drops trailing padding, so "Bass" followed by spaces
            // reads "Bass".
            const auto c = record[(size_t) (ProgramFormat::nameOffset + i)];
            name << juce::String::charToString (c >= 32 && c < 127 ? (juce::juce_wchar) c : (juce::juce_wchar) '?');
        }

        return name.trimEnd();
    }

    bool namesDiffer (const ProgramRecord& left, const ProgramRecord& right)
    {
        for (int i = 0; i < ProgramFormat::nameLength; ++i)
            if (left[(size_t) (ProgramFormat::nameOffset + i)] != right[(size_t) (ProgramFormat::nameOffset + i)])
                return true;

        return false;
    }

    juce::String categoryText (int category)
    {
        const auto name = ParDes::categoryName (category);
        // ParDes gives no name outside 0..25, so a category byte of 30 reads "category 30".
        return name.isNotEmpty() ? name : "category " + juce::String (category);
    }
}

juce::String Difference::describe() const
{
    return label + ": " + left + " -> " + right;
}

juce::String parameterLabel (int index, const ParameterTable& table)
{
    // The modulo test excludes the category byte of both layers. Layer B's copy is not skipped by
    // compare's loop, so it is listed as a plain "byte N".
    if (! juce::isPositiveAndBelow (index, ProgramFormat::recordSize) || isNameByte (index)
        || index % ProgramFormat::layerSize == ProgramFormat::categoryOffset)
        return {};

    const auto name = table.parameterName (index);
    return name.isEmpty() ? juce::String() : juce::String (index < ProgramFormat::layerSize ? "A " : "B ") + name;
}

juce::String valueText (int index, int value, const ParameterTable& table)
{
    if (parameterLabel (index, table).isEmpty())
        return juce::String (value);

    const auto text = ParDes::displayText (table.displayType (index), value);
    return text.isNotEmpty() ? text : juce::String (value);
}

std::vector<Difference> compare (const ProgramRecord& left, const ProgramRecord& right, const ParameterTable& table)
{
    std::vector<Difference> result;

    if (namesDiffer (left, right))
        result.push_back ({ Kind::name, ProgramFormat::nameOffset, "Name",
                            "\"" + nameOf (left) + "\"", "\"" + nameOf (right) + "\"" });

    const auto category = (size_t) ProgramFormat::categoryOffset;

    if (left[category] != right[category])
        result.push_back ({ Kind::category, ProgramFormat::categoryOffset, "Category",
                            categoryText (left[category]), categoryText (right[category]) });

    for (int i = 0; i < ProgramFormat::recordSize; ++i)
    {
        const int a = left[(size_t) i], b = right[(size_t) i];

        // The name and category were already reported as whole entries above, so their bytes must
        // not appear a second time here.
        if (a == b || isNameByte (i) || i == ProgramFormat::categoryOffset)
            continue;

        const auto label = parameterLabel (i, table);

        if (label.isEmpty())
            result.push_back ({ Kind::byte, i, "byte " + juce::String (i), juce::String (a), juce::String (b) });
        else
            result.push_back ({ Kind::parameter, i, label, valueText (i, a, table), valueText (i, b, table) });
    }

    return result;
}
}
