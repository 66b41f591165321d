// How two programs differ, in a musician's words.

#include <gtest/gtest.h>

#include "DiffSamples.h"

using Kind = ProgramDiff::Difference::Kind;

TEST (ProgramDiff, ListsEveryDifferingByteOfBothLayersByNameWithBothTexts)
{
    const ParameterTable table;
    // Compares the two sample programs through the parameter table; each difference carries its
    // kind, byte offset, label and both display texts.
    const auto differences = ProgramDiff::compare (DiffSamples::left(), DiffSamples::right(), table);

    // Worked out by hand from the table: names, display types and the record layout.
    const std::vector<ProgramDiff::Difference> expected {
        { Kind::name,      402, "Name",        "\"Round Bass\"", "\"Round Lead\"" },
        { Kind::category,  426, "Category",    "Soft Bass",      "Soft Lead" },
        { Kind::parameter, 4,   "A Fine 1",    "0",              "25" },
        { Kind::byte,      64,  "byte 64",     "0",              "3" },
        { Kind::parameter, 85,  "A LPF Freq",  "64",             "80" },
        { Kind::parameter, 425, "A A B Mode",  "Normal",         "Stack A+B" },
        { Kind::parameter, 525, "B Shape 2",   "Sawtooth",       "Sine" },
        { Kind::parameter, 734, "B Mod 1 Amt", "-127",           "127" },
        { Kind::byte,      938, "byte 938",    "0",              "5" },
    };

    // Checked with ASSERT so the loop below never indexes past the end of a shorter result.
    ASSERT_EQ (differences.size(), expected.size());

    // Order matters: name and category come first, then the rest by ascending offset, so 425
    // follows 85, and bytes without a table entry sit among the parameters as "byte N".
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ (differences[k], expected[k]) << k << ": " << differences[k].describe();

    // describe gives "label: left -> right", shown here for entry 4.
    EXPECT_EQ (differences[4].describe(), "A LPF Freq: 64 -> 80");
}

TEST (ProgramDiff, EqualProgramsHaveNoDifferenceAndTheDirectionSwapsTheTexts)
{
    const ParameterTable table;
    EXPECT_TRUE (ProgramDiff::compare (DiffSamples::left(), DiffSamples::left(), table).empty());

    const auto forward = ProgramDiff::compare (DiffSamples::left(), DiffSamples::right(), table);
    const auto backward = ProgramDiff::compare (DiffSamples::right(), DiffSamples::left(), table);
    ASSERT_EQ (forward.size(), backward.size());

    // Each entry keeps its index in both directions; only its two texts trade places.
    for (size_t k = 0; k < forward.size(); ++k)
    {
        EXPECT_EQ (forward[k].left, backward[k].right);
        EXPECT_EQ (forward[k].right, backward[k].left);
    }
}
