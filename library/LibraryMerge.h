#pragma once

#include "model/ProgramPacking.h"
#include <vector>

//==============================================================================
/**
    Three-way merge of a program library that two plug-in instances share in
    one file.

    base is what this instance last read from or wrote to the file, ours what
    it holds now, theirs what the file holds now. Records are compared by all
    1024 bytes and counted, so a record held twice is two records. The result
    is ours without the records the other side removed since base, followed by
    the records the other side added since base, in the file's order: neither
    side loses what the other added, and a deletion on either side sticks.
    When only one side changed since base, its list is the result as it is.
*/
namespace LibraryMerge
{
    std::vector<ProgramRecord> merge (const std::vector<ProgramRecord>& base,
                                      const std::vector<ProgramRecord>& ours,
                                      const std::vector<ProgramRecord>& theirs);
}
