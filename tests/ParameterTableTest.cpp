/*
 * Tests ParameterTable's data for each parameter and its host and NRPN numberings. Indices form a
 * layer A, layer-B twins 512 higher and extras from 1024. Names, ranges, display types and groups
 * are checked at the edges of blocks. Host numbering is checked in both directions and must map
 * one-to-one over the host range. NRPNs are checked against fixed pairs and a base-plus-stride
 * rule for each unit. All tests read one shared table through table().
 */
#include <gtest/gtest.h>
#include "model/ParameterTable.h"

namespace
{
    const ParameterTable& table()
    {
        // A function-local static is built on first use and reused, so every test reads the same
        // const table.
        static const ParameterTable t;
        return t;
    }

    // The value the NRPN lookups give when a parameter has no NRPN or an NRPN names no parameter.
    constexpr juce::uint16 none = ParameterTable::noNrpn;
}

//==============================================================================
TEST (ParameterTable, NamesAtRowBoundariesAndOutsideTheList)
{
    // Gaps such as 24, 43, 64, 255, 293, 402 and 511 have empty names. Layer-B indices repeat
    // layer A's names. 1024 to 1029 are extras, and 1030 and above or negative indices are empty.
    const struct { int index; const char* name; } cases[] = {
        { 0, "Pitch 1" }, { 3, "Pitch 4" }, { 16, "Wave L 1" }, { 23, "Wave R 4" }, { 24, "" },
        { 28, "Shape Mod 1" }, { 35, "FM 4" }, { 36, "AM 1" }, { 40, "Osc 1 Sub" }, { 43, "" },
        { 44, "Slop 1" }, { 51, "Glide 4" }, { 52, "Sync 1" }, { 59, "Key On/Off 4" }, { 63, "Note Reset 4" },
        { 64, "" }, { 72, "Glide Mode" }, { 75, "P. B. Range Dn" }, { 80, "Drive" }, { 86, "LPF LFP Reson" },
        { 89, "HPF freq" }, { 93, "Voice Volume" }, { 99, "Dly 4 Time" }, { 111, "Dly 4 Feedbk" },
        { 127, "Dly 4 Filter" }, { 132, "LFO 1 Freq Sync" }, { 155, "LFO 4 Note Rst" }, { 163, "LFO 4 Phase" },
        { 167, "Dly Pan 4" }, { 169, "VCA Env Amt 2" }, { 174, "ENV3 Vel Amt 3" }, { 179, "ENV4 Delay" },
        { 188, "LPF Sustain" }, { 197, "ENV4 Destination" }, { 201, "ENV4 Repeat" }, { 202, "rfu" }, { 205, "rfu" },
        { 206, "Mod 1 Src" }, { 221, "Mod 16 Src" }, { 237, "Mod 16 Amt" }, { 253, "Mod 16 Dest" },
        { 254, "Distor Amt" }, { 255, "" }, { 256, "BPM" }, { 260, "Unis Key Ass." }, { 293, "" },
        { 298, "Arp Clock Devide" }, { 301, "Lock Note Count" }, { 306, "ArpNote 1" }, { 337, "ArpNote 32" },
        { 338, "ArpVel 1" }, { 369, "ArpVel 32" }, { 402, "" }, { 424, "Split Point" }, { 425, "A B Mode" },
        { 511, "" },
        // Layer B carries its twin's name; the extras come after it.
        { 512, "Pitch 1" }, { 600, "LPF 4 Pole" }, { 1023, "" },
        { 1024, "Program No." }, { 1025, "Slider 1" }, { 1027, "Slider Press" }, { 1029, "SlidLatch 2" },
        { 1030, "" }, { -1, "" }, { 5000, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table().parameterName (c.index), juce::String (c.name)) << "index " << c.index;
}

TEST (ParameterTable, RangesDisplayTypesAndGroups)
{
    // Rows are index, min, max, display type and group. 41, 426 and 1030 have a 0..0 range, and
    // 24, 41, 426 and the extras carry group 0. The arp note at 306, and its twin at 818, allows
    // -1.
    const struct { int index, min, max, type, group; } cases[] = {
        { 0, 0, 120, 13, 1 },   { 4, 0, 100, 22, 1 },    { 12, 0, 19, 14, 1 },    { 20, 0, 11, 15, 1 },
        { 24, 0, 1, 0, 0 },     { 28, 0, 127, 23, 1 },   { 39, 0, 255, 0, 1 },    { 41, 0, 0, 0, 0 },
        { 72, 0, 3, 9, 1 },     { 74, 0, 12, 16, 1 },    { 75, 0, 24, 16, 1 },    { 76, 0, 127, 0, 2 },
        { 85, 0, 164, 0, 3 },   { 88, 0, 1, 12, 3 },     { 89, 0, 127, 0, 4 },    { 92, 0, 127, 0, 5 },
        { 94, 0, 254, 21, 6 },  { 95, 0, 48, 0, 6 },     { 100, 0, 11, 8, 7 },    { 124, 0, 1, 24, 7 },
        { 132, 0, 15, 10, 8 },  { 136, 0, 7, 11, 8 },    { 144, 0, 104, 7, 8 },   { 164, 0, 127, 0, 7 },
        // The envelope block alternates groups and has one unipolar amount.
        { 168, 0, 254, 21, 3 }, { 169, 0, 127, 0, 5 },   { 170, 0, 254, 21, 9 },  { 171, 0, 254, 21, 10 },
        { 172, 0, 127, 0, 3 },  { 177, 0, 127, 0, 5 },   { 194, 0, 127, 0, 9 },   { 195, 0, 127, 0, 10 },
        { 196, 0, 104, 7, 9 },  { 197, 0, 104, 7, 10 },  { 198, 0, 1, 12, 3 },    { 201, 0, 1, 12, 10 },
        { 206, 0, 27, 17, 11 }, { 222, 0, 254, 21, 11 }, { 253, 0, 104, 7, 11 },  { 254, 0, 127, 0, 12 },
        { 256, 30, 250, 6, 14 }, { 259, 0, 1, 20, 13 },  { 260, 0, 5, 180, 13 },  { 294, 0, 4, 2, 14 },
        { 295, 0, 2, 3, 14 },   { 298, 0, 10, 5, 14 },   { 299, 0, 3, 4, 14 },    { 306, -1, 127, 0, 0 },
        { 369, 0, 127, 0, 0 },  { 370, 32, 120, 0, 0 },  { 423, 32, 120, 0, 0 },  { 424, 0, 120, 18, 15 },
        { 425, 0, 2, 1, 15 },   { 426, 0, 0, 0, 0 },
        { 768, 30, 250, 6, 14 }, { 818, -1, 127, 0, 0 }, { 936, 0, 120, 18, 15 },
        { 1024, 0, 791, 0, 20 }, { 1025, 0, 127, 0, 0 }, { 1027, 0, 127, 0, 0 }, { 1029, 0, 1, 0, 0 },
        { 1030, 0, 0, 0, 0 },   { -1, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE attaches the index to the failure message of all four checks.
        SCOPED_TRACE ("index " + std::to_string (c.index));
        EXPECT_EQ (table().parameterMin (c.index), c.min);
        EXPECT_EQ (table().parameterMax (c.index), c.max);
        EXPECT_EQ (table().displayType (c.index), c.type);
        EXPECT_EQ (table().parameterGroup (c.index), c.group);
    }
}

TEST (ParameterTable, LayerBTwinsShareEverythingButTheirNumbers)
{
    const auto& t = table();

    // Every layer-A index and its twin must agree on name, range, display type and group.
    for (int i = 0; i < ParameterTable::numLayerParameters; ++i)
    {
        const int b = i + ParameterTable::numLayerParameters;
        EXPECT_EQ (t.parameterName (b), t.parameterName (i)) << i;
        EXPECT_EQ (t.parameterMin (b), t.parameterMin (i)) << i;
        EXPECT_EQ (t.parameterMax (b), t.parameterMax (i)) << i;
        EXPECT_EQ (t.displayType (b), t.displayType (i)) << i;
        EXPECT_EQ (t.parameterGroup (b), t.parameterGroup (i)) << i;
    }
}

//==============================================================================
TEST (ParameterTable, HostNumbering)
{
    // Host numbering is dense: host 23 is index 23 but host 24 is index 28, skipping 24 to 27.
    // Layer B starts at host 310 (index 512) and the extras at host 618 (index 1024). Host 624 and
    // -1 map to 0.
    const struct { int host, index; } hostToParameter[] = {
        { 0, 0 }, { 23, 23 }, { 24, 28 }, { 36, 40 }, { 37, 44 }, { 56, 63 }, { 57, 72 }, { 65, 80 },
        { 66, 85 }, { 76, 95 }, { 77, 96 }, { 182, 201 }, { 183, 206 }, { 231, 254 }, { 232, 256 },
        { 236, 260 }, { 237, 294 }, { 243, 300 }, { 244, 306 }, { 307, 369 }, { 308, 424 }, { 309, 425 },
        { 310, 512 }, { 334, 540 }, { 617, 881 }, { 618, 1024 }, { 623, 1029 },
        { 624, 0 }, { -1, 0 },
    };

    for (const auto& c : hostToParameter)
        EXPECT_EQ (table().parameterOfHost (c.host), c.index) << "host " << c.host;

    // Indices without a host slot give 2000 in layer A and 2310 in layer B. 1030 and -1 give 0.
    const struct { int index, host; } parameterToHost[] = {
        { 0, 0 }, { 24, 2000 }, { 28, 24 }, { 64, 2000 }, { 301, 2000 }, { 370, 2000 }, { 425, 309 },
        { 426, 2000 }, { 512, 310 }, { 536, 2310 }, { 881, 617 },
        // Split point and layer mode are program-wide: their layer-B copies stay hidden.
        { 936, 2310 }, { 937, 2310 },
        { 1023, 2310 }, { 1024, 618 }, { 1029, 623 }, { 1030, 0 }, { -1, 0 },
    };

    for (const auto& c : parameterToHost)
        EXPECT_EQ (table().hostIndexOf (c.index), c.host) << "index " << c.index;

    // 936 has no host slot, even though its layer-A twin 424 does; the extra 1024 has one.
    EXPECT_FALSE (table().isHostParameter (936));
    EXPECT_FALSE (table().isHostParameter (1030));
    EXPECT_TRUE (table().isHostParameter (1024));
}

TEST (ParameterTable, EveryHostIndexMapsBackAndForth)
{
    const auto& t = table();

    // Host to index and back must return the same host for every host index, so no two hosts share
    // an index.
    for (int h = 0; h < ParameterTable::numHostProgramParameters; ++h)
        EXPECT_EQ (t.hostIndexOf (t.parameterOfHost (h)), h) << "host " << h;

    int hostParameters = 0;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const int h = t.hostIndexOf (i);

        // The number of indices that reach a host slot must equal numHostProgramParameters, so
        // together with the loop above the map is one-to-one both ways.
        if (h < ParameterTable::numHostProgramParameters)
        {
            ++hostParameters;
            EXPECT_EQ (t.parameterOfHost (h), i) << "index " << i;
        }
        else
        {
            // Every other index must give exactly its layer's no-host value: 2000 below 512 and
            // 2310 from 512 on.
            EXPECT_EQ (h, i < 512 ? 2000 : 2310) << "index " << i;
        }
    }

    EXPECT_EQ (hostParameters, ParameterTable::numHostProgramParameters);
}

//==============================================================================
TEST (ParameterTable, NrpnNumbering)
{
    // 65, 306 and 370 to 421 have no NRPN, and 422 and 423 both give 511. Layer B adds 512 to its
    // twin's number: 64 gives 77, so 576 gives 589, and 425 gives 288, so 937 gives 800.
    const struct { int index; juce::uint16 nrpn; } parameterToNrpn[] = {
        { 0, 0 }, { 14, 39 }, { 64, 77 }, { 65, none }, { 92, 100 }, { 93, 99 }, { 164, 429 }, { 167, 432 },
        { 306, none }, { 370, none }, { 421, none }, { 422, 511 }, { 423, 511 }, { 424, 287 }, { 425, 288 },
        { 512, 512 }, { 536, none }, { 576, 589 }, { 934, 1023 }, { 935, 1023 }, { 937, 800 },
        // The extras are not in the NRPN list at all.
        { 1024, 0 }, { 1029, 0 }, { -1, 0 },
    };

    for (const auto& c : parameterToNrpn)
        EXPECT_EQ (table().nrpnOf (c.index), c.nrpn) << "index " << c.index;

    // Unused NRPNs such as 14, 17 and 510 give none, 511 leads only to 423, and 1024 or a negative
    // number gives 0.
    const struct { int nrpn; juce::uint16 index; } nrpnToParameter[] = {
        { 0, 0 }, { 14, none }, { 17, none }, { 77, 64 }, { 99, 93 }, { 296, 256 }, { 432, 167 },
        { 510, none }, { 511, 423 }, { 512, 512 }, { 589, 576 }, { 1023, 935 }, { 1024, 0 }, { -1, 0 },
    };

    for (const auto& c : nrpnToParameter)
        EXPECT_EQ (table().parameterOfNrpn (c.nrpn), c.index) << "nrpn " << c.nrpn;
}

TEST (ParameterTable, EveryNrpnMapsBackExceptTheSharedTextNumber)
{
    const auto& t = table();

    for (int i = 0; i < ParameterTable::numProgramParameters; ++i)
    {
        const auto n = t.nrpnOf (i);

        if (i >= 512)
        {
            const auto twin = t.nrpnOf (i - 512);
            // Layer B must follow the plus-512 rule exactly, and must have no NRPN wherever its
            // twin has none.
            EXPECT_EQ (n, twin == none ? none : twin + 512) << "index " << i;
        }

        if (n == none)
            continue;

        // 422 and 423 both send NRPN 511, which leads back to 423.
        const int expected = (i % 512 == 422) ? i + 1 : i;
        // Taking i % 512 makes the shared-number exception cover the layer-B pair 934 and 935 as
        // well.
        EXPECT_EQ (t.parameterOfNrpn (n), expected) << "index " << i;
    }

    // Reverse direction: each NRPN that names a parameter must be the number that parameter sends;
    // 511 passes because it names 423.
    for (int n = 0; n < ParameterTable::numNrpns; ++n)
    {
        const auto p = t.parameterOfNrpn (n);

        if (p != none)
        {
            EXPECT_EQ (t.nrpnOf (p), n) << "nrpn " << n;
        }
    }
}

TEST (ParameterTable, UnitBlocksFollowTheirNrpnRules)
{
    struct Member { int firstIndex, offset; };

    // Each member's NRPN is base + stride * k + offset, where unit k's index is firstIndex + k,
    // because the index layout interleaves the units. For example, oscillator 2's member at 32 is
    // index 33 and expects 0 + 18 * 1 + 7 = 25.
    const struct { const char* unit; int base, stride, units; std::vector<Member> members; } blocks[] = {
        { "oscillator", 0, 18, 4, { { 0, 0 }, { 4, 1 }, { 8, 2 }, { 12, 3 }, { 28, 4 }, { 16, 5 }, { 20, 6 },
                                    { 32, 7 }, { 36, 8 }, { 44, 9 }, { 48, 10 }, { 52, 11 }, { 56, 12 }, { 60, 13 } } },
        { "LFO", 147, 10, 4, { { 128, 0 }, { 132, 1 }, { 148, 2 }, { 136, 3 }, { 140, 4 }, { 156, 5 }, { 160, 6 },
                               { 152, 7 }, { 144, 8 } } },
        { "delay", 187, 8, 4, { { 96, 0 }, { 100, 1 }, { 112, 2 }, { 104, 3 }, { 108, 4 }, { 116, 5 }, { 120, 6 },
                                { 124, 7 } } },
        { "mod slot", 219, 4, 16, { { 206, 0 }, { 222, 1 }, { 238, 2 } } },
    };

    for (const auto& block : blocks)
        for (int k = 0; k < block.units; ++k)
            for (const auto& m : block.members)
                EXPECT_EQ (table().nrpnOf (m.firstIndex + k), block.base + block.stride * k + m.offset)
                    << block.unit << " " << k + 1 << ", member at " << m.firstIndex;
}
