#include "ProgramSummary.h"
#include "model/Bank_Program.h"
#include "model/ParDes.h"

namespace
{
    ProgramSummary summarise (Bank_Program& scratch, const ProgramRecord& record)
    {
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

std::vector<ProgramSummary> ProgramSummary::of (const std::vector<ProgramRecord>& records)
{
    Bank_Program scratch ("Summary");
    std::vector<ProgramSummary> summaries;
    summaries.reserve (records.size());

    for (const auto& record : records)
        summaries.push_back (summarise (scratch, record));

    return summaries;
}
