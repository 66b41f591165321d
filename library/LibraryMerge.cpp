#include "LibraryMerge.h"

#include <string_view>
#include <unordered_map>

namespace
{
    using Counts = std::unordered_map<std::string_view, int>;

    std::string_view bytesOf (const ProgramRecord& record)
    {
        return { reinterpret_cast<const char*> (record.data()), record.size() };
    }

    Counts countsOf (const std::vector<ProgramRecord>& records)
    {
        Counts counts;
        counts.reserve (records.size());

        for (const auto& record : records)
            ++counts[bytesOf (record)];

        return counts;
    }

    int countIn (const Counts& counts, std::string_view key)
    {
        const auto found = counts.find (key);
        return found != counts.end() ? found->second : 0;
    }
}

std::vector<ProgramRecord> LibraryMerge::merge (const std::vector<ProgramRecord>& base,
                                                const std::vector<ProgramRecord>& ours,
                                                const std::vector<ProgramRecord>& theirs)
{
    // One side unchanged: the other side's list stands as it is, order included, so two
    // instances that read each other's writes settle instead of rewriting in turn.
    if (ours == base)
        return theirs;

    if (theirs == base)
        return ours;

    const auto baseCounts = countsOf (base);
    const auto theirCounts = countsOf (theirs);

    // How many copies of each record the other side removed, and added.
    Counts removed, added;

    for (const auto& [key, count] : baseCounts)
        if (const int gone = count - countIn (theirCounts, key); gone > 0)
            removed[key] = gone;

    for (const auto& [key, count] : theirCounts)
        if (const int extra = count - countIn (baseCounts, key); extra > 0)
            added[key] = extra;

    std::vector<ProgramRecord> result;
    result.reserve (ours.size() + theirs.size());

    for (const auto& record : ours)
    {
        auto found = removed.find (bytesOf (record));

        if (found != removed.end() && found->second > 0)
            --found->second;
        else
            result.push_back (record);
    }

    // Their additions in file order: the last copies of a record are the new ones.
    Counts seen;

    for (const auto& record : theirs)
    {
        const auto key = bytesOf (record);
        const int position = ++seen[key];
        const int extra = countIn (added, key);

        if (extra > 0 && position > countIn (theirCounts, key) - extra)
            result.push_back (record);
    }

    return result;
}
