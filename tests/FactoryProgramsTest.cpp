/*
 * Checks the factory program banks the plug-in embeds: the resource's byte layout and markers,
 * that the embedded banks match both the committed data file and the generator tool's output, and
 * that each program survives an edit buffer dump with its bytes in range. The anonymous namespace
 * reads records through fixed offsets for name, category and arpeggiator, and caches every program
 * on first use. The FactoryPrograms fixture stops any test unless the resource is valid and all
 * four banks yield 99 programs each. Further tests check naming, the spread of categories and
 * layer modes per bank, and Bank_Program loading a factory bank.
 */
#include <gtest/gtest.h>
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/FactoryBanks.h"
#include "model/ParameterTable.h"

#include <map>
#include <set>

namespace
{
    juce::File committedResource()
    {
        // Reads the data file from the source tree, with the root taken from the TONVEX_SOURCE_DIR
        // macro, so the tests compare against the committed bytes.
        return juce::File (TONVEX_SOURCE_DIR).getChildFile ("model/factory/Ph12_factory.dat");
    }

    // One program as read from the embedded banks, with bank and slot counted from 0 and the raw
    // 1024-byte record.
    struct FactoryProgram
    {
        int bank, slot;
        ProgramRecord record;

        // Only the bank is shown counted from 1: bank 0, slot 5 reads as "bank 1 slot 5".
        juce::String where() const   { return "bank " + juce::String (bank + 1) + " slot " + juce::String (slot); }
        // The name is the 16 bytes at offsets 402 to 417 with trailing spaces dropped; leading
        // spaces stay so the naming test can catch them.
        juce::String name() const    { return juce::String ((const char*) record.data() + 402, 16).trimEnd(); }
        int category() const         { return record[426]; }
        // The arpeggiator counts as on if either of two bytes 512 apart, 296 or 808, is non-zero.
        bool arpOn() const           { return record[296] != 0 || record[808] != 0; }
    };

    // The programs the plug-in embeds, read through its own access function.
    const std::vector<FactoryProgram>& factoryPrograms()
    {
        // Built once on first call and shared by every test; a bank for which factoryBank returns
        // null adds nothing, which the fixture's count of 396 (4 banks of 99) then catches.
        static const auto programs = []
        {
            std::vector<FactoryProgram> all;

            // Slot n of a bank starts at n * 1024, so slot 98 ends at byte 101376 of its bank.
            for (int bank = 0; bank < 4; ++bank)
                if (const auto* data = FactoryBanks::factoryBank (bank))
                    for (int slot = 0; slot < 99; ++slot)
                        all.push_back ({ bank, slot, recordFromBytes (data + slot * 1024, 1024) });

            return all;
        }();

        return programs;
    }

    struct FactoryPrograms : public ::testing::Test
    {
        // An ASSERT failing in SetUp stops the test before its body runs, so no test reads
        // programs from an invalid or incomplete resource.
        void SetUp() override
        {
            ASSERT_TRUE (FactoryBanks::factoryResourceValid());
            ASSERT_EQ (factoryPrograms().size(), 396u);
        }
    };
}

//==============================================================================
TEST (FactoryBanks, ResourceLayoutIsCheckedMarkerByMarker)
{
    // Every program byte is 0x21, so each position the layout gives to program data reads 0x21 and
    // the markers around it stand out.
    std::vector<juce::uint8> programs ((size_t) FactoryBanks::programBytes, 0x21);
    const auto resource = FactoryBanks::makeResource (programs.data());
    // 13 header bytes, 4 banks of 101376 program bytes (405504), a 26-byte marker, 320 zero bytes
    // and a 13-byte closing marker add up to 405876.
    ASSERT_EQ (resource.getSize(), 405876u);
    EXPECT_TRUE (FactoryBanks::isValidResource (resource.getData(), resource.getSize()));

    EXPECT_EQ (resource.toString().substring (0, 13), "Proph12 Data>");
    EXPECT_EQ ((juce::uint8) resource[13], 0x21);
    // Byte 13 is the first program byte and 405516 = 13 + 405504 - 1 the last.
    EXPECT_EQ ((juce::uint8) resource[405516], 0x21);
    EXPECT_EQ (juce::String (resource.begin() + 405517, 26), "<Proph12 DataProph12pList>");
    EXPECT_EQ (juce::String (resource.begin() + 405863, 13), "<Proph12pList");

    // The 320 bytes between the middle marker, which ends at 405542, and the closing marker at
    // 405863 must all be zero.
    for (int i = 405543; i < 405863; ++i)
        ASSERT_EQ (resource[i], 0) << "list byte " << i;

    // Each position is the first, a middle or the last byte of one of the three markers;
    // overwriting any one of them must make the check fail.
    for (int damaged : { 0, 12, 405517, 405529, 405530, 405542, 405863, 405875 })
    {
        auto copy = resource;
        copy[damaged] = '#';
        EXPECT_FALSE (FactoryBanks::isValidResource (copy.getData(), copy.getSize())) << "byte " << damaged;
    }

    // The size must match exactly: one byte short, one byte long and a null pointer are all
    // rejected.
    EXPECT_FALSE (FactoryBanks::isValidResource (resource.getData(), resource.getSize() - 1));
    EXPECT_FALSE (FactoryBanks::isValidResource (nullptr, resource.getSize()));

    auto longer = resource;
    longer.append ("x", 1);
    EXPECT_FALSE (FactoryBanks::isValidResource (longer.getData(), longer.getSize()));
}

TEST_F (FactoryPrograms, EmbeddedBanksAreTheCommittedFile)
{
    juce::MemoryBlock committed;
    ASSERT_TRUE (committedResource().loadFileAsData (committed));
    ASSERT_TRUE (FactoryBanks::isValidResource (committed.getData(), committed.getSize()));

    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (std::memcmp (FactoryBanks::factoryBank (n), committed.begin() + 13 + n * 101376, 101376), 0) << n;

    // Bank numbers outside 0..3 give null instead of a pointer into the resource.
    EXPECT_EQ (FactoryBanks::factoryBank (-1), nullptr);
    EXPECT_EQ (FactoryBanks::factoryBank (4), nullptr);
}

TEST_F (FactoryPrograms, GeneratorReproducesTheCommittedFile)
{
    // The generator tool writes into a temporary file; its collected output goes into the failure
    // message if it exits with a non-zero code.
    juce::TemporaryFile output (".dat");
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { TONVEX_TOOLS_DIR "/make_factory_programs",
                                                      output.getFile().getFullPathName() }));
    const auto messages = generator.readAllProcessOutput();
    ASSERT_EQ (generator.getExitCode(), 0u) << messages;

    juce::MemoryBlock generated, committed;
    ASSERT_TRUE (output.getFile().loadFileAsData (generated));
    ASSERT_TRUE (committedResource().loadFileAsData (committed));
    // Byte-for-byte equality means any change to the generator needs its new output committed as
    // well.
    EXPECT_TRUE (generated == committed) << "run make_factory_programs and commit its output";
}

TEST_F (FactoryPrograms, EveryProgramSurvivesAnEditBufferDump)
{
    for (const auto& p : factoryPrograms())
    {
        // Each program goes out as an edit buffer message and is parsed back; all 1024 bytes and
        // the name the parser reports must come back unchanged.
        DSI_Program sent;
        sent.setData (p.record.data(), p.record.size());
        const auto message = sent.packEditBuffer();

        DSI_Program received;
        ASSERT_TRUE (received.loadMessage (message.getData(), message.getSize())) << p.where();
        ASSERT_TRUE (recordFromBytes (received.getData().getData(), 1024) == p.record) << p.where();
        EXPECT_EQ (received.getNameText().trimEnd(), p.name()) << p.where();
    }
}

TEST_F (FactoryPrograms, NamedBytesStayInRangeAndTheInstrumentsBytesKeepTheirInitValues)
{
    // Every byte of every record falls into one of four groups, checked in this order: a named
    // parameter's range, the name bytes, the category byte, and every other byte, which must equal
    // the init program's.
    const ParameterTable table;

    for (const auto& p : factoryPrograms())
        for (int i = 0; i < 1024; ++i)
        {
            const int value = p.record[(size_t) i];

            if (table.parameterName (i).isNotEmpty())
            {
                // A step note may read -1 on the instrument; stored as a byte it is 0..127 here.
                const int lo = juce::jmax (0, (int) table.parameterMin (i));
                ASSERT_GE (value, lo) << p.where() << ", " << table.parameterName (i) << " (" << i << ")";
                ASSERT_LE (value, (int) table.parameterMax (i)) << p.where() << ", " << table.parameterName (i) << " (" << i << ")";
            }
            else if (i >= 402 && i <= 417)
            {
                // Name bytes must be printable ASCII, 32 (space) to 126; 127 and control bytes
                // fail.
                ASSERT_TRUE (value >= 32 && value < 127) << p.where() << ", name byte " << i;
            }
            else if (i == 426)
            {
                // Categories run 1 to 25, the same 25 the spread test expects to find across all
                // banks.
                ASSERT_TRUE (value >= 1 && value <= 25) << p.where() << ", category " << value;
            }
            else
            {
                ASSERT_EQ (value, initProgram()[(size_t) i]) << p.where() << ", byte " << i;
            }
        }
}

TEST_F (FactoryPrograms, NamesAreUniqueAndTidy)
{
    // Names are compared in lower case, so "Pad" in one bank and "PAD" in another count as a
    // repeat.
    std::set<juce::String> seen;

    for (const auto& p : factoryPrograms())
    {
        const auto name = p.name();
        // name() trims only the end, so comparing with trim() catches leading spaces; an all-space
        // name becomes empty and fails too.
        EXPECT_TRUE (name.isNotEmpty() && name == name.trim()) << p.where() << " \"" << name << "\"";
        EXPECT_FALSE (name.contains ("  ")) << p.where() << " \"" << name << "\"";
        EXPECT_TRUE (seen.insert (name.toLowerCase()).second) << p.where() << " repeats \"" << name << "\"";
    }
}

TEST_F (FactoryPrograms, EachBankMixesTheFamiliesOfSounds)
{
    // Families of categories a player looks for in every bank.
    const std::map<juce::String, std::set<int>> families
    {
        { "keys", { 1, 2 } }, { "leads", { 4, 5, 6, 7 } }, { "basses", { 8, 9, 10, 11 } },
        { "pads and strings", { 3, 24 } }, { "arpeggios and sequences", { 20, 25 } },
        { "textures and effects", { 14, 15, 21, 22, 23 } }
    };

    // Gathered over all banks: every category seen anywhere, and how many programs use each value
    // of byte 425, which the messages below read as 0 one layer, 1 split and 2 stacked.
    std::set<int> allCategories;
    std::map<int, int> layerModes;

    for (int bank = 0; bank < 4; ++bank)
    {
        std::set<int> categories;

        for (const auto& p : factoryPrograms())
            if (p.bank == bank)
            {
                categories.insert (p.category());
                ++layerModes[p.record[425]];
            }

        // A bank of 99 slots must still cover at least 20 distinct categories.
        EXPECT_GE (categories.size(), 20u) << "bank " << bank + 1;

        // A family counts as present in a bank if any one of its categories appears there.
        for (const auto& [family, members] : families)
            EXPECT_TRUE (std::any_of (members.begin(), members.end(), [&] (int c) { return categories.count (c) > 0; }))
                << "bank " << bank + 1 << " has no " << family;

        allCategories.insert (categories.begin(), categories.end());
    }

    EXPECT_EQ (allCategories.size(), 25u);
    EXPECT_GT (layerModes[1], 0) << "no split programs";
    EXPECT_GT (layerModes[2], 0) << "no stacked programs";
    // Single-layer programs must outnumber split and stacked ones together: 250 against 146
    // passes, 198 against 198 fails.
    EXPECT_GT (layerModes[0], layerModes[1] + layerModes[2]) << "most programs play one layer";
}

TEST_F (FactoryPrograms, ArpeggiatorProgramsHaveTheArpeggiatorOn)
{
    for (const auto& p : factoryPrograms())
    {
        // The rule holds both ways: programs in categories 20 and 25 must have the arpeggiator on,
        // and no other program may.
        const bool arpCategory = p.category() == 20 || p.category() == 25;
        EXPECT_EQ (p.arpOn(), arpCategory) << p.where() << " \"" << p.name() << "\"";
    }
}

//==============================================================================
TEST_F (FactoryPrograms, LoadFactoryBankFillsTheSlotsOfABank)
{
    // Loading each bank in turn into the same Bank_Program replaces all 99 slots, whose bytes laid
    // end to end must equal the embedded bank.
    Bank_Program bank ("User Bank 1");
    bank.initialiseBank();

    for (int n = 0; n < 4; ++n)
    {
        ASSERT_TRUE (bank.loadFactoryBank (n));
        ASSERT_EQ (bank.numSlots(), 99);

        const auto all = bank.allSlotData();
        EXPECT_EQ (std::memcmp (all.getData(), FactoryBanks::factoryBank (n), 101376), 0) << n;
        // Slot 0 of bank n is factory program n * 99, e.g. index 198 for bank 2.
        EXPECT_EQ (bank.slotName (0), factoryPrograms()[(size_t) n * 99].name());
    }

    const auto before = bank.allSlotData();

    // Out-of-range banks return false and leave the slots as bank 3 left them.
    for (int n : { -1, 4 })
    {
        EXPECT_FALSE (bank.loadFactoryBank (n));
        EXPECT_EQ (bank.allSlotData(), before);
    }

    // The current program is the owner's business, not the factory bank's.
    EXPECT_TRUE (bank.currentData() == initProgram());
}
