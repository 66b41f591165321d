/*
 * Checks how a 1024-byte program record is packed into 7-bit SysEx data and unpacked again, what
 * the initial program holds, and how DSI_Program loads messages, frames an edit buffer and reads
 * and writes the name and category. The helpers build records whose bytes reach every bit
 * position; frame wraps packProgram's output in a header and a closing 0xf7, and recordOf reads a
 * DSI_Program's data back as a record. The packing tests pin the group layout byte by byte, and
 * the DSI_Program tests feed framed messages to loadMessage, which picks the layout by length
 * alone.
 */
#include <gtest/gtest.h>
#include "model/DSI_Program.h"
#include "model/ProgramPacking.h"

namespace
{
    ProgramRecord filledRecord (juce::uint8 value)
    {
        ProgramRecord record;
        record.fill (value);
        return record;
    }

    // Every byte value appears, in no particular order, with top bits set and clear.
    ProgramRecord scrambledRecord()
    {
        ProgramRecord record;

        for (size_t i = 0; i < record.size(); ++i)
            record[i] = (juce::uint8) ((i * 151 + 7) % 256);

        return record;
    }

    std::vector<juce::uint8> frame (std::initializer_list<juce::uint8> header, const ProgramRecord& record)
    {
        // Header first, then the packed record, then 0xf7, so the length is the header size + the
        // packed size + 1.
        std::vector<juce::uint8> message (header);
        const auto packed = packProgram (record);
        message.insert (message.end(), packed.begin(), packed.end());
        message.push_back (0xf7);
        return message;
    }

    ProgramRecord recordOf (const DSI_Program& program)
    {
        return recordFromBytes (program.getData().getData(), program.getData().getSize());
    }
}

//==============================================================================
TEST (ProgramPacking, AllTopBitsSetFillsEveryTopBitsByteAndClearsTheData)
{
    const auto packed = packProgram (filledRecord (0x80));

    // Each group of eight packed bytes starts with a byte of top bits; with every record byte at
    // 0x80, the first 146 groups get 0x7f there and zero data.
    for (int i = 0; i < 1168; ++i)
        EXPECT_EQ (packed[(size_t) i], i % 8 == 0 ? 0x7f : 0x00) << "packed byte " << i;

    // The last group holds only record bytes 1022 and 1023, so just two top bits are set (0x03)
    // and two data bytes follow.
    EXPECT_EQ (packed[1168], 0x03);
    EXPECT_EQ (packed[1169], 0x00);
    EXPECT_EQ (packed[1170], 0x00);
}

TEST (ProgramPacking, EachRecordByteLandsInItsOwnGroupAndBit)
{
    // One byte at a time, so a byte packed into the wrong group or bit shows up
    // as a stray non-zero packed byte.
    for (int i = 0; i < ProgramFormat::recordSize; ++i)
    {
        ProgramRecord record {};
        record[(size_t) i] = 0xc5;
        const auto packed = packProgram (record);

        // Record bytes 0 to 1021 fill 146 groups of seven; bytes 1022 and 1023 go to group 146 as
        // bits 0 and 1. For i = 1023 the top bits sit at 1168 and the data at 1170.
        const int group = i < 1022 ? i / 7 : 146;
        const int bit = i < 1022 ? i % 7 : i - 1022;
        const int topBitsAt = group * 8;
        const int dataAt = topBitsAt + 1 + bit;

        for (int p = 0; p < ProgramFormat::packedSize; ++p)
        {
            // 0xc5 splits into its top bit, set at position bit, and its low seven bits, 0x45.
            const int expected = p == topBitsAt ? (1 << bit) : p == dataAt ? 0x45 : 0;
            ASSERT_EQ (packed[(size_t) p], expected) << "record byte " << i << ", packed byte " << p;
        }
    }
}

TEST (ProgramPacking, DelayTimeOfLayerAPacksIntoGroup13)
{
    ProgramRecord record {};
    // 97 = 13 × 7 + 6 gives group 13, bit 6: top bits at 13 × 8 = 104, data at 104 + 1 + 6 = 111;
    // 240 is 0xf0, whose low seven bits are 0x70.
    record[97] = 240;
    const auto packed = packProgram (record);

    EXPECT_EQ (packed[104], 1 << 6);
    EXPECT_EQ (packed[111], 0x70);
}

TEST (ProgramPacking, UnpackRestoresAllButTheLastTwoBytes)
{
    for (const auto& record : { scrambledRecord(), filledRecord (0xff), filledRecord (0x7f), initProgram() })
    {
        const auto packed = packProgram (record);

        for (auto b : packed)
            ASSERT_LT (b, 0x80) << "SysEx data must be 7-bit";

        const auto unpacked = unpackProgram (packed.data());

        for (int i = 0; i < 1022; ++i)
            ASSERT_EQ (unpacked[(size_t) i], record[(size_t) i]) << "byte " << i;

        // Bytes 1022 and 1023 are not restored: unpacking leaves them at 0 whatever the record
        // held.
        EXPECT_EQ (unpacked[1022], 0);
        EXPECT_EQ (unpacked[1023], 0);
    }
}

TEST (ProgramPacking, InitProgramIsBasicProgramWithLayerBTwinnedButForItsFilter)
{
    const auto& init = initProgram();

    // The 20 bytes from offset 402 are read as text.
    EXPECT_EQ (juce::String ((const char*) init.data() + 402, 20), "Basic Program       ");

    // Spot checks where a slip in the init table would be heard: tuning, the
    // oscillator-1 level, filter, the VCA envelope, tempo and the split point.
    const std::pair<int, int> expected[] = { { 0, 24 }, { 3, 24 }, { 4, 50 }, { 8, 100 }, { 9, 0 },
                                             { 24, 4 }, { 27, 7 }, { 85, 83 }, { 97, 240 }, { 189, 127 },
                                             { 223, 240 }, { 256, 120 }, { 301, 2 }, { 337, 60 },
                                             { 369, 120 }, { 424, 60 }, { 425, 1 }, { 426, 0 } };

    for (auto [index, value] : expected)
        EXPECT_EQ (init[(size_t) index], value) << "byte " << index;

    // Each byte of the second 512-byte half equals its twin in the first half, except 597, 598 and
    // 601, which hold 163, 0 and 64.
    for (int i = 0; i < 512; ++i)
    {
        const int b = 512 + i;
        const int expectedB = b == 597 ? 163 : b == 598 ? 0 : b == 601 ? 64 : init[(size_t) i];
        EXPECT_EQ (init[(size_t) b], expectedB) << "byte " << b;
    }
}

//==============================================================================
TEST (DSI_Program, LoadMessageTakesRecordsAndBothDumpKindsByLengthAlone)
{
    const auto record = scrambledRecord();
    auto expectedUnpacked = record;
    // Unpacking clears the last two bytes, so the framed cases expect them cleared.
    expectedUnpacked[1022] = expectedUnpacked[1023] = 0;

    // Header bytes are deliberately wrong: only the length selects the layout.
    const auto editBuffer = frame ({ 0x00, 0x11, 0x22, 0x33 }, record);
    // With 1171 packed bytes, the edit buffer is 4 + 1171 + 1 = 1176 bytes and the dump 6 + 1171 +
    // 1 = 1178; one byte less than either is refused.
    const auto programDump = frame ({ 0x44, 0x55, 0x66, 0x77, 0x01, 0x02 }, record);

    struct Case { const char* what; std::vector<juce::uint8> bytes; bool accepted; ProgramRecord expected; };
    const Case cases[] =
    {
        { "raw record", std::vector<juce::uint8> (record.begin(), record.end()), true, record },
        { "edit buffer", editBuffer, true, expectedUnpacked },
        { "program dump", programDump, true, expectedUnpacked },
        { "one byte short of a dump", std::vector<juce::uint8> (programDump.begin(), programDump.end() - 1), false, initProgram() },
        { "one byte past a record", std::vector<juce::uint8> (1025, 0x11), false, initProgram() },
        { "empty", {}, false, initProgram() },
    };

    for (const auto& c : cases)
    {
        DSI_Program program;
        EXPECT_EQ (program.loadMessage (c.bytes.data(), c.bytes.size()), c.accepted) << c.what;
        // A refused message leaves the initial program in place, and the data stays 1024 bytes in
        // every case.
        EXPECT_EQ (program.getData().getSize(), 1024u) << c.what;
        EXPECT_TRUE (recordOf (program) == c.expected) << c.what;
    }
}

TEST (DSI_Program, LoadMessageRebuildsTheNameText)
{
    DSI_Program source;
    source.setName ("Rubber Bass");

    DSI_Program program;
    EXPECT_EQ (program.getNameText(), "");

    const auto message = source.packEditBuffer();
    ASSERT_TRUE (program.loadMessage (message.getData(), message.getSize()));
    // The loaded name is rebuilt from the record's name bytes and padded with spaces to 16.
    EXPECT_EQ (program.getNameText(), "Rubber Bass     ");
}

TEST (DSI_Program, PackEditBufferFramesThePackedRecord)
{
    DSI_Program program;
    const auto record = scrambledRecord();
    program.setData (record.data(), record.size());

    const auto message = program.packEditBuffer();
    // 4 header bytes + 1171 packed bytes + the closing 0xf7 = 1176.
    ASSERT_EQ (message.getSize(), 1176u);

    const auto* bytes = static_cast<const juce::uint8*> (message.getData());
    EXPECT_EQ (std::vector<juce::uint8> (bytes, bytes + 4), (std::vector<juce::uint8> { 0xf0, 0x01, 0x2b, 0x03 }));
    EXPECT_EQ (bytes[1175], 0xf7);

    const auto packed = packProgram (record);
    EXPECT_EQ (std::memcmp (bytes + 4, packed.data(), packed.size()), 0);
}

TEST (DSI_Program, SetNameFitsTheTextToSixteenStorableCharacters)
{
    struct Case { juce::String text; std::vector<int> bytes; juce::String nameText; };
    const std::vector<int> bassBytes { 66, 97, 115, 115, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 };

    // Text is padded with spaces (32) or cut to 16 characters; here 159 is stored as it is while
    // 160 and 200 are stored as 32, yet getNameText returns the text as given, padded to 16.
    const Case cases[] =
    {
        { "Bass", bassBytes, "Bass            " },
        { "Twenty characters!!", { 84, 119, 101, 110, 116, 121, 32, 99, 104, 97, 114, 97, 99, 116, 101, 114 }, "Twenty character" },
        { juce::String ("x") + juce::String::charToString (200) + "y",
          { 120, 32, 121, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 },
          juce::String ("x") + juce::String::charToString (200) + "y             " },
        { juce::String ("a") + juce::String::charToString (159) + juce::String::charToString (160),
          { 97, 159, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 },
          juce::String ("a") + juce::String::charToString (159) + juce::String::charToString (160) + "             " },
        { "", std::vector<int> (16, 32), "                " },
    };

    for (const auto& c : cases)
    {
        DSI_Program program;
        program.setName (c.text);
        const auto record = recordOf (program);

        EXPECT_EQ (program.getNameText(), c.nameText);

        for (int a = 0; a < 16; ++a)
            EXPECT_EQ (record[(size_t) (402 + a)], c.bytes[(size_t) a]) << c.text << " position " << a;

        // Only the name bytes change.
        for (int i = 0; i < 1024; ++i)
        {
            // The name occupies bytes 402 to 417.
            const bool nameByte = i >= 402 && i <= 417;
            ASSERT_TRUE (nameByte || record[(size_t) i] == initProgram()[(size_t) i]) << "byte " << i;
        }
    }
}

TEST (DSI_Program, NameTextShowsControlCodesAndMissingBytesAsA)
{
    DSI_Program program;
    EXPECT_EQ (program.nameText(), "Basic Program   ");

    auto record = initProgram();
    // Bytes 0 and 31 show as 'A', while 0xe9 shows as its own character.
    record[405] = 0;
    record[410] = 31;
    record[411] = 0xe9;
    program.setData (record.data(), record.size());
    EXPECT_EQ (program.nameText(), juce::String ("BasAc PrA") + juce::String::charToString (0xe9) + "ram   ");
    EXPECT_EQ (program.getNameText(), program.nameText());

    // With only 410 bytes, name positions 8 to 15 (bytes 410 to 417) are absent and show as 'A'.
    program.setData (record.data(), 410);
    EXPECT_EQ (program.nameText(), "BasAc PrAAAAAAAA");
}

TEST (DSI_Program, CategoryNeedsByte426)
{
    auto record = initProgram();
    record[426] = 24;

    DSI_Program program;
    program.setData (record.data(), 1024);
    EXPECT_EQ (program.category(), 24);

    // 427 bytes reach index 426, so the category is read; 426 bytes do not, and category() returns
    // 0.
    program.setData (record.data(), 427);
    EXPECT_EQ (program.category(), 24);

    program.setData (record.data(), 426);
    EXPECT_EQ (program.category(), 0);

    std::vector<juce::uint8> longer (2000, 9);
    // Longer data is cut to 1024 bytes.
    program.setData (longer.data(), longer.size());
    EXPECT_EQ (program.getData().getSize(), 1024u);
}
