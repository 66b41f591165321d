/*
 * Finds duplicates in a program list in one pass: each record is keyed by its raw bytes to a
 * candidate identical group, and its position is filed under its summary name. Afterwards, only
 * byte groups with two or more members are kept, along with name groups whose members differ in
 * bytes. extraCopies then reads the identical groups and lists every position after each group's
 * first, sorted, as the copies a clean-up removes.
 */
#include "LibraryDuplicates.h"
#include "library/ProgramSummary.h"

#include <map>
#include <string_view>
#include <unordered_map>

namespace
{
    std::string_view bytesOf (const ProgramRecord& record)
    {
        return { reinterpret_cast<const char*> (record.data()), record.size() };
    }
}

std::vector<LibraryDuplicates::Group> LibraryDuplicates::find (const std::vector<ProgramRecord>& programs)
{
    std::vector<Group> groups;
    // Maps byte content to an index in candidates; the keys are views into the records of
    // programs, so that vector must stay untouched while the map is used.
    std::unordered_map<std::string_view, size_t> groupOfBytes;
    std::map<juce::String, juce::Array<int>> positionsOfName;
    groupOfBytes.reserve (programs.size());

    // Every record goes into a candidate group by its bytes; only groups of two or more stay.
    std::vector<Group> candidates;

    for (int p = 0; p < (int) programs.size(); ++p)
    {
        const auto& record = programs[(size_t) p];
        const auto name = ProgramSummary::nameOf (record);
        positionsOfName[name].add (p);

        // try_emplace keeps the first index for repeated bytes: records A, B, A give candidates
        // {0, 2} and {1}, and only {0, 2} survives.
        const auto [entry, isNew] = groupOfBytes.try_emplace (bytesOf (record), candidates.size());

        if (isNew)
            candidates.push_back ({ Group::identical, name, {} });

        candidates[entry->second].positions.add (p);
    }

    for (auto& candidate : candidates)
        if (candidate.positions.size() > 1)
            groups.push_back (std::move (candidate));

    // std::map walks names in sorted order, which is where the name groups get their order.
    for (auto& [name, positions] : positionsOfName)
    {
        if (positions.size() < 2)
            continue;

        const auto& first = programs[(size_t) positions.getFirst()];
        // A name group is kept only when some member's bytes differ from the first one's; names
        // shared only by identical copies are already covered by an identical group.
        const bool differentSounds = std::any_of (positions.begin(), positions.end(),
                                                  [&] (int p) { return programs[(size_t) p] != first; });

        if (differentSounds)
            groups.push_back ({ Group::sameName, name, positions });
    }

    return groups;
}

juce::Array<int> LibraryDuplicates::extraCopies (const std::vector<Group>& groups)
{
    juce::Array<int> extra;

    for (const auto& group : groups)
        if (group.kind == Group::identical)
            for (int k = 1; k < group.positions.size(); ++k)
                extra.addIfNotAlreadyThere (group.positions[k]);

    extra.sort();
    return extra;
}
