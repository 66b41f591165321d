// The two state chunks as bytes: where each part lies, and what a reader takes
// from a chunk that is cut short or carries a foreign header.

#include <gtest/gtest.h>
#include "model/StateChunk.h"

namespace
{
    ProgramRecord recordOf (juce::uint8 fill)
    {
        ProgramRecord record;
        record.fill (fill);
        record[0] = 0xA0;
        record[1023] = 0xAF;
        return record;
    }

    std::vector<ProgramRecord> entriesOf (int count)
    {
        std::vector<ProgramRecord> entries;

        for (int e = 0; e < count; ++e)
            entries.push_back (recordOf ((juce::uint8) (e + 1)));

        return entries;
    }

    /** The first n bytes in a buffer of exactly that size, so a read past it is a heap overflow. */
    std::vector<juce::uint8> cut (const juce::MemoryBlock& block, size_t n)
    {
        const auto* bytes = static_cast<const juce::uint8*> (block.getData());
        return { bytes, bytes + n };
    }
}

//==============================================================================
TEST (StateChunk, FullChunkLaysOutHeaderEntriesProgramAndIndex)
{
    const auto chunk = StateChunk::writeFull (entriesOf (99), recordOf (0xEE), 0x107);
    ASSERT_EQ (chunk.getSize(), 102430u);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());

    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 29), "Prophet12TonvexBankVersion100");
    EXPECT_EQ (bytes[29], 0xA0);                          // entry 0 starts right after the header
    EXPECT_EQ (bytes[29 + 1], 1);
    EXPECT_EQ (bytes[29 + 98 * 1024 + 1], 99);            // entry 98
    EXPECT_EQ (bytes[29 + 99 * 1024 - 1], 0xAF);
    EXPECT_EQ (bytes[101405], 0xA0);                      // the program
    EXPECT_EQ (bytes[101405 + 1], 0xEE);
    EXPECT_EQ (bytes[102428], 0xAF);
    EXPECT_EQ (bytes[102429], 0x07);                      // the index's low byte
}

TEST (StateChunk, MissingEntriesAreZerosAndExtraOnesAreLeftOut)
{
    const auto few = StateChunk::writeFull (entriesOf (3), recordOf (0xEE), 0);
    const auto* bytes = static_cast<const juce::uint8*> (few.getData());
    EXPECT_EQ (bytes[29 + 2 * 1024 + 1], 3);
    EXPECT_TRUE (std::all_of (bytes + 29 + 3 * 1024, bytes + 101405, [] (auto b) { return b == 0; }));

    const auto many = StateChunk::writeFull (entriesOf (120), recordOf (0xEE), 0);
    ASSERT_EQ (many.getSize(), 102430u);
    EXPECT_EQ (static_cast<const juce::uint8*> (many.getData())[101405 + 1], 0xEE);

    // Raw slot data of a bank that holds less than 99 entries reads the same way.
    juce::MemoryBlock shortSlots (1500, true);
    EXPECT_EQ (StateChunk::writeFull (shortSlots, recordOf (0xEE), 0).getSize(), 102430u);
}

TEST (StateChunk, ReaderTakesWhatAChunkWhollyHolds)
{
    const auto chunk = StateChunk::writeFull (entriesOf (99), recordOf (0xEE), 42);

    struct Case { size_t size; bool read, program, index; };
    const Case cases[] = {
        { 0, false, false, false },
        { 29, false, false, false },
        { 101404, false, false, false },      // one entry byte short
        { 101405, true, false, false },       // the entries, no program
        { 102428, true, false, false },       // a program cut short is not taken
        { 102429, true, true, false },
        { 102430, true, true, true },
    };

    for (const auto& c : cases)
    {
        const auto bytes = cut (chunk, c.size);
        const auto state = StateChunk::readFull (bytes.data(), bytes.size());
        ASSERT_EQ (state.has_value(), c.read) << c.size;

        if (! c.read)
            continue;

        EXPECT_EQ (state->entries.getSize(), 101376u) << c.size;
        EXPECT_EQ (state->entry (0), recordOf (1)) << c.size;
        EXPECT_EQ (state->entry (98), recordOf (99)) << c.size;
        EXPECT_EQ (state->program.has_value(), c.program) << c.size;
        EXPECT_EQ (state->presetIndex.has_value(), c.index) << c.size;

        if (c.program)
            EXPECT_EQ (*state->program, recordOf (0xEE));

        if (c.index)
            EXPECT_EQ (*state->presetIndex, 42);
    }

    EXPECT_FALSE (StateChunk::readFull (nullptr, 102430).has_value());

    // Another version is read; another tag (full-length garbage) is refused.
    auto other = cut (chunk, 102430);
    std::fill (other.begin() + 19, other.begin() + 29, (juce::uint8) 'x');
    EXPECT_TRUE (StateChunk::readFull (other.data(), other.size()).has_value());
    other[0] = 'p';
    EXPECT_FALSE (StateChunk::readFull (other.data(), other.size()).has_value());
}

TEST (StateChunk, BypassSwitchFollowsTheFullChunk)
{
    const auto chunk = StateChunk::writeFull (entriesOf (99), recordOf (0xEE), 3);

    for (const bool bypassed : { false, true })
    {
        const auto state = StateChunk::withBypass (chunk, bypassed);
        ASSERT_EQ (state.getSize(), 102443u);
        const auto bytes = cut (state, state.getSize());
        EXPECT_EQ (StateChunk::readBypass (bytes.data(), bytes.size()), std::optional<bool> (bypassed));

        // The full chunk's reader takes the state as it takes the chunk alone.
        ASSERT_TRUE (StateChunk::readFull (bytes.data(), bytes.size()).has_value());
        EXPECT_EQ (StateChunk::readFull (bytes.data(), bytes.size())->presetIndex, std::optional<int> (3));

        // An earlier build's state, one cut inside the switch, or anything else behind the
        // chunk: no switch.
        for (const size_t size : { (size_t) 102430, (size_t) 102442 })
        {
            const auto shorter = cut (state, size);
            EXPECT_FALSE (StateChunk::readBypass (shorter.data(), shorter.size()).has_value()) << size;
        }

        auto odd = bytes;
        odd.back() = 2;
        EXPECT_FALSE (StateChunk::readBypass (odd.data(), odd.size()).has_value());
        odd = bytes;
        odd[102431] = 'x';
        EXPECT_FALSE (StateChunk::readBypass (odd.data(), odd.size()).has_value());
    }
}

TEST (StateChunk, ProgramChunkRoundTripsAndIgnoresItsVersion)
{
    const auto chunk = StateChunk::writeProgram (recordOf (0x33));
    ASSERT_EQ (chunk.getSize(), 1057u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) chunk.getData(), 33), "Prophet12TonvexSettingsVersion100");
    EXPECT_TRUE (StateChunk::startsWithProgramTag (chunk.getData(), chunk.getSize()));

    auto bytes = cut (chunk, 1057);
    EXPECT_EQ (StateChunk::readProgram (bytes.data(), bytes.size()), recordOf (0x33));

    // Another version is still read at the fixed offset; another tag is not this plug-in's.
    std::fill (bytes.begin() + 23, bytes.begin() + 33, (juce::uint8) 'x');
    EXPECT_EQ (StateChunk::readProgram (bytes.data(), bytes.size()), recordOf (0x33));
    bytes[0] = 'p';
    EXPECT_FALSE (StateChunk::readProgram (bytes.data(), bytes.size()).has_value());
    EXPECT_FALSE (StateChunk::startsWithProgramTag (bytes.data(), bytes.size()));

    const auto shortChunk = cut (chunk, 1056);
    EXPECT_FALSE (StateChunk::readProgram (shortChunk.data(), shortChunk.size()).has_value());
    EXPECT_FALSE (StateChunk::startsWithProgramTag (chunk.getData(), 22));
}
