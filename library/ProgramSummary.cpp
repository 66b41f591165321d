/*
 * Builds the list texts for program records by storing each record into slot 0 of a scratch
 * Bank_Program and reading the name, category, layer tag and arpeggiator mark back through the
 * bank's own accessors. Because of this, the texts match what a bank shows. The vector overload
 * reuses one scratch bank for every record, while nameOf skips the bank and reads the name bytes
 * directly.
 */
#include "ProgramSummary.h"
#include "model/Bank_Program.h"
#include "model/ParDes.h"

namespace
{
    ProgramSummary summarise (Bank_Program& scratch, const ProgramRecord& record)
    {
        // Each call overwrites slot 0 of the same scratch bank, so the slot always holds the
        // record being summarised.
        scratch.storeSlot (0, record);

        ProgramSummary summary;
        summary.name = scratch.slotName (0);
        summary.category = scratch.slotCategory (0);
        summary.categoryName = ParDes::categoryName (summary.category);
        summary.layerTag = scratch.slotLayerTag (0);
        summary.arpMark = scratch.slotArpMark (0);
        return summary;
    }
}

ProgramSummary ProgramSummary::of (const ProgramRecord& record)
{
    Bank_Program scratch ("Summary");
    return summarise (scratch, record);
}

juce::String ProgramSummary::nameOf (const ProgramRecord& record)
{
    // There is one extra zero element beyond nameLength, so the UTF-32 text is terminated even
    // when every name byte is non-zero.
    juce::juce_wchar text[ProgramFormat::nameLength + 1] {};
    int length = 0;

    // The same characters the bank model shows: zero bytes are left out.
    for (int i = 0; i < ProgramFormat::nameLength; ++i)
        if (const auto c = record[(size_t) (ProgramFormat::nameOffset + i)]; c != 0)
            text[length++] = (juce::juce_wchar) c;

    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<juce::CharPointer_UTF32::CharType*> (text))).trimEnd();
}

std::vector<ProgramSummary> ProgramSummary::of (const std::vector<ProgramRecord>& records)
{
    // A single scratch bank serves the whole run instead of constructing one for each record.
    Bank_Program scratch ("Summary");
    std::vector<ProgramSummary> summaries;
    summaries.reserve (records.size());

    for (const auto& record : records)
        summaries.push_back (summarise (scratch, record));

    return summaries;
}
