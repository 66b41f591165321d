/*
 * Converts program records to and from the 7-bit packed form, and builds the instrument's init
 * program. packProgram hands each seven-byte slice of the record to packGroup at the matching
 * eight-byte offset, then packs the last two record bytes as a short group. unpackProgram reverses
 * only the full groups. buildInitProgram assembles the init program from the run tables, and
 * initProgram caches it on first use.
 */
#include "ProgramPacking.h"

namespace
{
    constexpr int groupRecordBytes = 7;
    constexpr int groupPackedBytes = 8;
    constexpr int fullGroups = 146;
    constexpr int shortGroupStart = fullGroups * groupRecordBytes;   // record byte 1022
    constexpr int shortGroupPacked = fullGroups * groupPackedBytes;  // packed byte 1168

    static_assert (shortGroupPacked + 3 == ProgramFormat::packedSize, "146 groups of 8 plus one of 3");

    // Bit 7 of record byte j becomes bit j of the byte at at, and the next count bytes carry the
    // low seven bits, so every packed byte stays below 0x80. For record bytes 0x85 and 0x01 with
    // count 2, the output is 0x01, 0x05, 0x01.
    void packGroup (const ProgramRecord& record, int first, int count, PackedProgram& packed, int at)
    {
        juce::uint8 topBits = 0;

        for (int j = 0; j < count; ++j)
        {
            const auto byte = record[(size_t) (first + j)];
            topBits = (juce::uint8) (topBits | ((byte >> 7) << j));
            packed[(size_t) (at + 1 + j)] = (juce::uint8) (byte & 0x7f);
        }

        packed[(size_t) at] = topBits;
    }

    //==============================================================================
    struct InitRun { int first, last, value; };

    // Layer A of the instrument's own init program; every byte not listed is 0.
    // Bytes 24..27 are not parameters but the instrument keeps 4..7 there.
    constexpr InitRun initLayerA[] =
    {
        { 0, 3, 24 },     { 4, 7, 50 },     { 8, 8, 100 },    { 12, 13, 1 },    { 17, 17, 1 },
        { 18, 18, 2 },    { 19, 19, 3 },    { 20, 20, 7 },    { 21, 21, 8 },    { 22, 22, 9 },
        { 23, 23, 10 },   { 24, 24, 4 },    { 25, 25, 5 },    { 26, 26, 6 },    { 27, 27, 7 },
        { 28, 31, 64 },   { 48, 51, 70 },   { 56, 59, 1 },    { 74, 75, 7 },    { 85, 85, 83 },
        { 86, 86, 57 },   { 88, 88, 1 },    { 93, 94, 127 },  { 96, 96, 120 },  { 97, 97, 240 },
        { 98, 98, 80 },   { 99, 99, 60 },   { 100, 100, 7 },  { 101, 101, 9 },  { 102, 102, 5 },
        { 103, 103, 3 },  { 128, 131, 134 }, { 144, 144, 5 }, { 168, 171, 127 }, { 189, 189, 127 },
        { 193, 193, 40 }, { 206, 206, 14 }, { 207, 207, 15 }, { 208, 208, 16 }, { 209, 209, 19 },
        { 222, 222, 150 }, { 223, 223, 240 }, { 224, 224, 160 }, { 225, 237, 127 }, { 238, 238, 59 },
        { 239, 239, 30 }, { 240, 240, 32 }, { 241, 241, 29 }, { 256, 256, 120 }, { 260, 260, 1 },
        { 294, 294, 2 },  { 298, 298, 6 },  { 301, 301, 2 },  { 306, 337, 60 }, { 338, 369, 120 },
        { 424, 424, 60 }, { 425, 425, 1 }
    };

    // The init's name text area: "Basic Program" padded with spaces to byte 421.
    constexpr char initName[] = "Basic Program       ";

    // Layer B copies layer A but for its filter: a brighter low-pass with no
    // resonance and the high-pass opened a little.
    struct InitByte { int index, value; };
    constexpr InitByte initLayerBDifferences[] = { { 597, 163 }, { 598, 0 }, { 601, 64 } };

    ProgramRecord buildInitProgram()
    {
        ProgramRecord record {};

        // Runs include both ends: {0, 3, 24} sets bytes 0..3 to 24.
        for (auto run : initLayerA)
            for (int i = run.first; i <= run.last; ++i)
                record[(size_t) i] = (juce::uint8) run.value;

        // The minus one skips the terminator, so exactly the 20 characters land in bytes 402..421.
        for (size_t i = 0; i < sizeof (initName) - 1; ++i)
            record[(size_t) ProgramFormat::nameOffset + i] = (juce::uint8) initName[i];

        // The name and runs must be written before this copy so they reach both layers, and the
        // layer B differences must come after it or the copy would overwrite them.
        for (int i = 0; i < ProgramFormat::layerSize; ++i)
            record[(size_t) (ProgramFormat::layerSize + i)] = record[(size_t) i];

        // These indices are already layer B positions: 597 is 512 + 85.
        for (auto b : initLayerBDifferences)
            record[(size_t) b.index] = (juce::uint8) b.value;

        return record;
    }
}

//==============================================================================
PackedProgram packProgram (const ProgramRecord& record)
{
    PackedProgram packed {};

    // Group k maps record bytes 7k..7k+6 to packed bytes 8k..8k+7, so the last full group ends at
    // record 1021 and packed 1167.
    for (int k = 0; k < fullGroups; ++k)
        packGroup (record, k * groupRecordBytes, groupRecordBytes, packed, k * groupPackedBytes);

    // Record bytes 1022 and 1023 go out as a top-bit byte at 1168 and data at 1169 and 1170,
    // filling all 1171 bytes.
    packGroup (record, shortGroupStart, 2, packed, shortGroupPacked);
    return packed;
}

ProgramRecord unpackProgram (const juce::uint8* packed)
{
    ProgramRecord record {};

    if (packed == nullptr)
        return record;

    // The short group is deliberately not read: the instrument fills bytes
    // 1022 and 1023 itself, so a dump never brings them back.
    for (int k = 0; k < fullGroups; ++k)
    {
        const auto* group = packed + k * groupPackedBytes;

        for (int j = 0; j < groupRecordBytes; ++j)
            record[(size_t) (k * groupRecordBytes + j)] = (juce::uint8) ((group[1 + j] & 0x7f)
                                                                         | (((group[0] >> j) & 1) << 7));
    }

    return record;
}

ProgramRecord recordFromBytes (const void* bytes, size_t size)
{
    ProgramRecord record {};

    // At most 1024 bytes are copied; shorter input leaves the rest zero, and null gives an
    // all-zero record.
    if (bytes != nullptr)
        std::memcpy (record.data(), bytes, juce::jmin (size, record.size()));

    return record;
}

const ProgramRecord& initProgram()
{
    // A function-local static is built on the first call only, and C++ runs that initialization
    // once even if threads reach it together.
    static const ProgramRecord record = buildInitProgram();
    return record;
}
