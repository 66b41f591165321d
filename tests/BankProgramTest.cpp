/*
 * Checks Bank_Program, which keeps a list of 1024-byte program records plus a separate current
 * program and reads names, categories, arp marks and layer tags from fixed byte positions in them.
 * Each test record carries a tag in byte 0 and in its name, so a test can tell which piece or slot
 * a record came from; FilledBank gives slot s the tag 100 + s. The tests cover reads of missing
 * slots, out-of-range and short writes, round trips through allSlotData and setAllSlotData, SysEx
 * program dumps placed by their position in the stream, and readers on another thread racing a
 * writer of the current program.
 */
#include <gtest/gtest.h>
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"

#include <atomic>
#include <thread>

namespace
{
    // A record that says which piece or slot it came from, in its first byte
    // and in its name.
    ProgramRecord taggedRecord (int tag)
    {
        DSI_Program program;
        program.setName ("Piece " + juce::String (tag));
        auto record = recordFromBytes (program.getData().getData(), program.getData().getSize());
        // The cast keeps only the low eight bits; every tag used here, up to FilledBank's 198,
        // fits.
        record[0] = (juce::uint8) tag;
        return record;
    }

    // Program dumps (1178 bytes each) of tagged records, with bank and program
    // bytes that point somewhere else: a dump's position alone selects its slot.
    std::vector<juce::uint8> dumps (int count, int firstTag)
    {
        // Each dump is a 6-byte header, the packed record and F7: 1178 bytes in all, so a packed
        // record takes 1171 bytes.
        std::vector<juce::uint8> bytes;

        for (int k = 0; k < count; ++k)
        {
            const auto packed = packProgram (taggedRecord (firstTag + k));
            // Bytes five and six carry bank 3 and a program number counting down from 98 while k
            // counts up, so they agree with the dump's own position only at k = 49; any other
            // match of slot and tag must come from the position alone.
            const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x02, 3, (juce::uint8) (98 - k % 99) };
            bytes.insert (bytes.end(), std::begin (header), std::end (header));
            bytes.insert (bytes.end(), packed.begin(), packed.end());
            bytes.push_back (0xf7);
        }

        return bytes;
    }

    int firstByteOfSlot (const Bank_Program& bank, int slot)
    {
        const auto data = bank.slotData (slot);
        // -1 marks a slot with no bytes, so an empty slot is never mistaken for tag 0.
        return data.getSize() > 0 ? (int) (juce::uint8) data[0] : -1;
    }

    ProgramRecord recordOfSlot (const Bank_Program& bank, int slot)
    {
        const auto data = bank.slotData (slot);
        return recordFromBytes (data.getData(), data.getSize());
    }

    struct FilledBank : public ::testing::Test
    {
        // Tags 100..198 keep these slots apart from the tags 0..119 that dumps() writes, so a
        // replaced slot is told apart from a kept one.
        FilledBank()
        {
            for (int s = 0; s < 99; ++s)
                bank.storeSlot (s, taggedRecord (100 + s));
        }

        Bank_Program bank { "User Bank 2" };
    };
}

//==============================================================================
TEST (Bank_Program, NewBankHasANameNoSlotsAndAZeroCurrentProgram)
{
    Bank_Program bank ("Factory Bank 4");

    EXPECT_EQ (bank.getName(), "Factory Bank 4");
    EXPECT_EQ (bank.numSlots(), 0);
    // Reading a slot that does not exist yields an empty block rather than failing.
    EXPECT_EQ (bank.slotData (0).getSize(), 0u);
    EXPECT_EQ (bank.allSlotData().getSize(), 0u);
    EXPECT_TRUE (bank.currentData() == ProgramRecord {});

    // A missing slot reads as an empty normal program.
    EXPECT_EQ (bank.slotName (3), "");
    EXPECT_EQ (bank.slotCategory (3), 0);
    EXPECT_EQ (bank.slotArpMark (3), "");
    EXPECT_EQ (bank.slotLayerTag (3), "NOR");
}

TEST (Bank_Program, InitialiseBankFillsEverySlotAndTheCurrentProgram)
{
    Bank_Program bank ("User Bank 1");
    bank.initialiseBank();

    ASSERT_EQ (bank.numSlots(), 99);
    // 99 slots of 1024 bytes each make 101376 bytes.
    ASSERT_EQ (bank.allSlotData().getSize(), 101376u);

    for (int s = 0; s < 99; ++s)
        ASSERT_TRUE (recordOfSlot (bank, s) == initProgram()) << "slot " << s;

    EXPECT_TRUE (bank.currentData() == initProgram());
    EXPECT_EQ (bank.slotName (98), "Basic Program");
    // The current name keeps its padding to 16 characters ("Basic Program" plus three spaces),
    // while slotName trims it.
    EXPECT_EQ (bank.currentName(), "Basic Program   ");
    EXPECT_EQ (bank.slotLayerTag (0), "A + B");
}

TEST (Bank_Program, SlotAndCurrentTextsFollowTheirBytes)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> bytes;
        juce::String name, arpMark, layerTag;
        int category;
    };

    // The expected texts pin the layout: the 16-character name at bytes 402..417, the layer mode
    // at 425, the category at 426 and arp flags at 296 and 808; initProgram has layer mode 1,
    // hence "A + B" wherever byte 425 is untouched.
    const Case cases[] =
    {
        { "normal", { { 425, 0 } }, "Basic Program", "", "NOR", 0 },
        { "stacked", { { 425, 1 } }, "Basic Program", "", "A + B", 0 },
        { "split", { { 425, 2 } }, "Basic Program", "", "A | B", 0 },
        { "unknown layer mode", { { 425, 3 } }, "Basic Program", "", "", 0 },
        { "arp on layer A", { { 296, 1 } }, "Basic Program", "(A)", "A + B", 0 },
        { "arp on layer B only", { { 296, 0 }, { 808, 1 } }, "Basic Program", "(A)", "A + B", 0 },
        { "category", { { 426, 17 } }, "Basic Program", "", "A + B", 17 },
        { "zero byte in the name adds nothing", { { 405, 0 } }, "Basc Program", "", "A + B", 0 },
        { "trailing white space trimmed", { { 415, '\t' }, { 416, ' ' } }, "Basic Program", "", "A + B", 0 },
        { "inner spaces kept", { { 402, ' ' }, { 417, 'x' } }, " asic Program  x", "", "A + B", 0 },
    };

    for (const auto& c : cases)
    {
        auto record = initProgram();

        for (auto [index, value] : c.bytes)
            record[(size_t) index] = (juce::uint8) value;

        Bank_Program bank ("Program Bank");
        bank.storeSlot (7, record);
        // The same record goes into slot 7 and the current program, so the slot readers and the
        // current readers must decode it alike.
        bank.setCurrent (record);

        EXPECT_EQ (bank.slotName (7), c.name) << c.what;
        EXPECT_EQ (bank.slotArpMark (7), c.arpMark) << c.what;
        EXPECT_EQ (bank.slotLayerTag (7), c.layerTag) << c.what;
        EXPECT_EQ (bank.slotCategory (7), c.category) << c.what;

        EXPECT_EQ (bank.currentArpMark(), c.arpMark) << c.what;
        EXPECT_EQ (bank.currentLayerTag(), c.layerTag) << c.what;
        EXPECT_EQ (bank.currentCategory(), c.category) << c.what;
    }
}

TEST (Bank_Program, CurrentNameIsNotTrimmed)
{
    Bank_Program bank ("Program Bank");
    DSI_Program program;
    program.setName ("Glass Keys");
    bank.setCurrent (program.getData().getData(), program.getData().getSize());

    EXPECT_EQ (bank.currentName(), "Glass Keys      ");
}

TEST (Bank_Program, StoreSlotWritesOnlyWithinTheBank)
{
    Bank_Program bank ("User Bank 3");

    // Storing past the end grows the data with zeroed slots in between.
    bank.storeSlot (5, taggedRecord (55));
    // Writing slot 5 into an empty bank makes six slots, with 0..4 zero-filled.
    EXPECT_EQ (bank.numSlots(), 6);
    EXPECT_EQ (firstByteOfSlot (bank, 5), 55);
    EXPECT_TRUE (recordOfSlot (bank, 2) == ProgramRecord {});

    // -1 and anything from 99 up lie outside the bank; every writer, storeSlotAndCurrent and
    // setSlotCategory included, must leave the bank as it was.
    for (int slot : { -1, 99, 1000 })
    {
        bank.storeSlot (slot, taggedRecord (1));
        bank.storeSlotAndCurrent (slot, taggedRecord (2));
        bank.setSlotCategory (slot, 9);
        EXPECT_EQ (bank.slotData (slot).getSize(), 0u) << slot;
    }

    EXPECT_EQ (bank.numSlots(), 6);

    // A short write changes only the bytes given.
    const juce::uint8 three[] = { 7, 8, 9 };
    // A three-byte write overwrites bytes 0..2 and leaves the other 1021 bytes of slot 5 as
    // taggedRecord (55) wrote them.
    bank.storeSlot (5, three, sizeof (three));
    auto expected = taggedRecord (55);
    std::copy (std::begin (three), std::end (three), expected.begin());
    EXPECT_TRUE (recordOfSlot (bank, 5) == expected);
}

TEST_F (FilledBank, CategoryChangesOnlyByte426OfItsSlot)
{
    // Slot 40 holds tag 140; only its byte 426 may change, and the slots on either side keep
    // category 0.
    bank.setSlotCategory (40, 25);

    auto expected = taggedRecord (140);
    expected[426] = 25;
    EXPECT_TRUE (recordOfSlot (bank, 40) == expected);
    EXPECT_EQ (bank.slotCategory (39), 0);
    EXPECT_EQ (bank.slotCategory (41), 0);
}

TEST_F (FilledBank, CurrentProgramMovesToAndFromSlots)
{
    // Only 500 bytes are given: bytes 500..1023 of the current program become zero rather than
    // keeping what was there before.
    bank.setCurrent (taggedRecord (7).data(), 500);
    auto expected = taggedRecord (7);
    std::fill (expected.begin() + 500, expected.end(), 0);
    EXPECT_TRUE (bank.currentData() == expected);

    bank.setCurrentByte (0, 77);
    // Indices outside 0..1023 are ignored on write and read back as 0.
    bank.setCurrentByte (-1, 1);
    bank.setCurrentByte (1024, 1);
    EXPECT_EQ (bank.currentByte (0), 77);
    EXPECT_EQ (bank.currentByte (1024), 0);
    expected[0] = 77;

    // copyCurrentToSlot returns the record it stored; slot 13 keeps its tag 113, so only slot 12
    // was written.
    const auto copied = bank.copyCurrentToSlot (12);
    EXPECT_TRUE (copied == expected);
    EXPECT_TRUE (recordOfSlot (bank, 12) == expected);
    EXPECT_EQ (firstByteOfSlot (bank, 13), 113);

    bank.storeSlotAndCurrent (30, taggedRecord (3));
    EXPECT_TRUE (bank.currentData() == taggedRecord (3));
    EXPECT_TRUE (recordOfSlot (bank, 30) == taggedRecord (3));
}

TEST_F (FilledBank, PackSlotIsTheEditBufferMessageOfTheSlot)
{
    // The edit-buffer message is 1176 bytes, two fewer than a 1178-byte program dump, whose header
    // also carries bank and program bytes.
    const auto message = bank.packSlot (42);
    ASSERT_EQ (message.getSize(), 1176u);

    DSI_Program program;
    ASSERT_TRUE (program.loadMessage (message.getData(), message.getSize()));
    // getNameText keeps the padding to 16 characters, unlike slotName.
    EXPECT_EQ (program.getNameText(), "Piece 142       ");
    EXPECT_TRUE (recordFromBytes (program.getData().getData(), 1024) == taggedRecord (142));
}

TEST_F (FilledBank, LoadSysExBankPlacesDumpsByPosition)
{
    struct Case { const char* what; size_t bytes; int replacedSlots; };

    // The 120 dumps carry tags 0..119, so a slot replaced by dump s holds tag s; each case feeds a
    // prefix of the same stream.
    const auto manyDumps = dumps (120, 0);

    // Only whole dumps count: 10 trailing bytes or a 1177-byte prefix add no slot, and dumps past
    // the 99th are dropped.
    const Case cases[] =
    {
        { "50 dumps replace slots 0..49", 50 * 1178u, 50 },
        { "99 dumps and 10 stray bytes replace the bank", 99 * 1178u + 10, 99 },
        { "120 dumps: the first 99 fill the bank", 120 * 1178u, 99 },
        { "less than one dump changes nothing", 1177u, 0 },
        { "nothing changes nothing", 0u, 0 },
    };

    for (const auto& c : cases)
    {
        Bank_Program target ("User Bank 2");
        // Each case starts from a copy of FilledBank's 99 slots, so every slot not replaced must
        // still show 100 + s.
        target.setAllSlotData (bank.allSlotData().getData(), bank.allSlotData().getSize());
        target.loadSysExBank (manyDumps.data(), c.bytes);

        ASSERT_EQ (target.numSlots(), 99) << c.what;

        for (int s = 0; s < 99; ++s)
        {
            const int expectedTag = s < c.replacedSlots ? s : 100 + s;
            ASSERT_TRUE (recordOfSlot (target, s) == taggedRecord (expectedTag)) << c.what << ", slot " << s;
        }
    }
}

TEST (Bank_Program, LoadSysExBankFillsAnEmptyBank)
{
    Bank_Program bank ("Program Bank");
    const auto bytes = dumps (99, 0);
    bank.loadSysExBank (bytes.data(), bytes.size());

    ASSERT_EQ (bank.numSlots(), 99);
    EXPECT_EQ (bank.slotName (98), "Piece 98");

    Bank_Program partly ("Program Bank");
    // In an empty bank three dumps make three slots; the bank is not padded to 99.
    partly.loadSysExBank (bytes.data(), 3 * 1178);
    EXPECT_EQ (partly.numSlots(), 3);
}

TEST_F (FilledBank, AllSlotDataRoundTripsAndIsCappedAt99Slots)
{
    const auto all = bank.allSlotData();
    ASSERT_EQ (all.getSize(), 101376u);

    Bank_Program copy ("copy");
    copy.setAllSlotData (all.getData(), all.getSize());
    EXPECT_EQ (copy.allSlotData(), all);

    // 1024 bytes more than 99 whole slots: the surplus is dropped, not added as a 100th slot.
    std::vector<juce::uint8> tooMuch (101376 + 1024, 0x33);
    copy.setAllSlotData (tooMuch.data(), tooMuch.size());
    EXPECT_EQ (copy.numSlots(), 99);
    EXPECT_EQ (copy.allSlotData().getSize(), 101376u);

    // A partial last slot still counts as a slot and reads short.
    copy.setAllSlotData (all.getData(), 1024 + 410);
    // 1434 bytes give slot 0 whole and 410 bytes of slot 1: enough for name bytes 402..409, "Piece
    // 10" of "Piece 101", but not the layer byte 425, which then reads as normal.
    EXPECT_EQ (copy.numSlots(), 2);
    EXPECT_EQ (copy.slotData (1).getSize(), 410u);
    EXPECT_EQ (copy.slotName (1), "Piece 10");
    EXPECT_EQ (copy.slotLayerTag (1), "NOR");
}

TEST (Bank_Program, ReadersNeverSeeAHalfWrittenCurrentProgram)
{
    // The MIDI input thread replaces the current program while the audio and
    // message threads read it; each write fills the record with one value, so
    // a torn copy shows up as a record with two values in it.
    Bank_Program bank ("Program Bank");
    std::atomic<bool> done { false };
    std::atomic<int> tornReads { 0 };

    // Even writes go through setCurrent and odd ones through storeSlotAndCurrent into slot i % 99,
    // so both write paths race with the reader below.
    std::thread writer ([&]
    {
        ProgramRecord record;

        for (int i = 0; i < 20000; ++i)
        {
            record.fill ((juce::uint8) i);

            if (i % 2 == 0)
                bank.setCurrent (record);
            else
                bank.storeSlotAndCurrent (i % 99, record);
        }

        done = true;
    });

    while (! done)
    {
        const auto record = bank.currentData();

        // Each write filled the whole record with one value, so any byte that differs from byte 0
        // shows a copy taken in mid-write.
        if (std::any_of (record.begin(), record.end(), [&] (auto b) { return b != record[0]; }))
            ++tornReads;

        // Slot 0 is written only when an odd i is a multiple of 99, first at i = 99; before that
        // it reads empty and the size check skips it.
        const auto slot = bank.slotData (0);

        if (slot.getSize() == 1024 && std::any_of (slot.begin(), slot.end(), [&] (auto b) { return b != slot[0]; }))
            ++tornReads;
    }

    writer.join();
    EXPECT_EQ (tornReads, 0);
}
