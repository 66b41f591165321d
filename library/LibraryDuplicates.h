#pragma once

#include "model/ProgramPacking.h"
#include <juce_core/juce_core.h>
#include <vector>

//==============================================================================
/**
    The duplicates of a program library, for cleaning it up after many
    imports: groups of programs whose 1024 bytes are identical, and groups of
    programs that share a name but not a sound.

    A group lists library positions in library order. Identical groups come
    first (in the order of their first program), then the name groups (by
    name). A program can be in one group of each kind.
*/
namespace LibraryDuplicates
{
    struct Group
    {
        enum Kind { identical, sameName };

        Kind kind = identical;
        /** The name of the first program (every program's, for a name group). */
        juce::String name;
        juce::Array<int> positions;
    };

    /** Every group of two or more programs. */
    std::vector<Group> find (const std::vector<ProgramRecord>& programs);

    /** The positions a clean-up removes: every program of an identical group but its first. */
    juce::Array<int> extraCopies (const std::vector<Group>& groups);
}
