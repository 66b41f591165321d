// A project saved by a host and opened again: what the built bundle brings back
// through its state chunk, what a host resets its parameters to, and a project
// saved by an earlier build.

#include "HostHarness.h"

using namespace HostHarness;

namespace
{
    constexpr int numProgramParameters = 618;    // host indices of both layers' program bytes
    constexpr int programNumberIndex = 618;
    constexpr int fullChunkSize = 102430;
    constexpr int programOffset = 101405;

    /** The largest value of a parameter: the host sees max + 1 steps. */
    int maximumOf (const juce::AudioProcessorParameter& p)    { return p.getNumSteps() - 1; }

    /** A random value on the parameter's own steps, as a host quantising a discrete parameter sends. */
    float randomStep (const juce::AudioProcessorParameter& p, juce::Random& random)
    {
        const int maximum = maximumOf (p);
        return maximum > 0 ? (float) random.nextInt (maximum + 1) / (float) maximum : 0.0f;
    }

    /** Sets every parameter to a random step, as a host recalling a snapshot does. "Program No."
        and the controller-side parameters go first, in blocks of their own: "Program No." loads
        a whole program from the banks, which the program bytes then edit. */
    void setEverything (juce::AudioPluginInstance& plugin, juce::Random& random)
    {
        const auto params = automatable (plugin);

        for (int h = programNumberIndex; h < params.size(); ++h)
            params[h]->setValueNotifyingHost (randomStep (*params[h], random));

        processSomeBlocks (plugin);

        for (int h = 0; h < numProgramParameters; ++h)
            params[h]->setValueNotifyingHost (randomStep (*params[h], random));

        processSomeBlocks (plugin);
    }

    std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;

        for (auto* p : automatable (plugin))
            values.push_back (p->getValue());

        return values;
    }

    /** The plug-in's own chunk inside a component state (empty when there is none). */
    juce::MemoryBlock ownChunk (const juce::MemoryBlock& component)
    {
        const auto offset = chunkOffset (component);

        if (offset + fullChunkSize > component.getSize())
            return {};

        return { static_cast<const char*> (component.getData()) + offset, (size_t) fullChunkSize };
    }

    juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t offset, size_t size)
    {
        return { static_cast<const char*> (block.getData()) + offset, size };
    }

    /** A project as a host stored it (the component's whole state), kept in tests/fixtures. */
    juce::MemoryBlock fixture (const char* name)
    {
        const auto file = juce::File (TONVEX_SOURCE_DIR).getChildFile ("tests/fixtures").getChildFile (name);
        juce::FileInputStream compressed (file);
        juce::GZIPDecompressorInputStream bytes (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
        juce::MemoryBlock result;
        bytes.readIntoMemoryBlock (result);
        return result;
    }
}

//==============================================================================
TEST (HostState, AProjectBringsBackEveryProgramParameter)
{
    for (const juce::int64 seed : { 12, 4711, 90210 })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        ASSERT_EQ (automatable (*plugin).size(), 882);

        juce::Random random (seed);
        setEverything (*plugin, random);
        const auto saved = valuesOf (*plugin);
        const auto project = componentState (*plugin);

        // The user goes on editing everything after saving.
        setEverything (*plugin, random);
        const auto edited = valuesOf (*plugin);
        int programBytesEdited = 0;

        for (int h = 0; h < numProgramParameters; ++h)
            programBytesEdited += edited[(size_t) h] != saved[(size_t) h] ? 1 : 0;

        ASSERT_GT (programBytesEdited, numProgramParameters / 2);

        setComponentState (*plugin, project.getData(), project.getSize());
        const auto restored = valuesOf (*plugin);

        // Both layers' program bytes are the chunk's current program: all of them come back.
        for (int h = 0; h < numProgramParameters; ++h)
            ASSERT_EQ (restored[(size_t) h], saved[(size_t) h]) << automatable (*plugin)[h]->getName (100);

        // The chunk holds no bank location, slider, latch or controller value: those keep
        // what the host last set.
        for (int h = numProgramParameters; h < 882; ++h)
            ASSERT_EQ (restored[(size_t) h], edited[(size_t) h]) << automatable (*plugin)[h]->getName (100);
    }
}

TEST (HostState, ARestoredProjectHasTheSameValuesAndSavesTheSameBytes)
{
    juce::MemoryBlock project;
    std::vector<float> saved;

    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        plugin->setCurrentProgram (7);
        juce::Random random (31337);
        setEverything (*plugin, random);
        saved = valuesOf (*plugin);
        project = componentState (*plugin);
    }

    const auto chunk = ownChunk (project);
    ASSERT_EQ (chunk.getSize(), (size_t) fullChunkSize);
    EXPECT_EQ ((int) chunk[fullChunkSize - 1], 7);

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    setComponentState (*plugin, project.getData(), project.getSize());

    EXPECT_EQ (plugin->getCurrentProgram(), 7);
    const auto restored = valuesOf (*plugin);

    for (int h = 0; h < numProgramParameters; ++h)
        ASSERT_EQ (restored[(size_t) h], saved[(size_t) h]) << automatable (*plugin)[h]->getName (100);

    EXPECT_EQ (componentState (*plugin), project);
}

TEST (HostState, AProjectOfTheEarlierLayoutOpensWithItsCurrentEntry)
{
    // Saved by an earlier build with host program 7 chosen and the sound edited afterwards
    // (a filter and an oscillator shape): that layout wrote entry 7, not the edited sound,
    // as the chunk's program, so entry 7 is the sound such a project brings back.
    const auto project = fixture ("earlier-layout-program-7.vst3state.gz");
    const auto chunk = ownChunk (project);
    ASSERT_EQ (chunk.getSize(), (size_t) fullChunkSize);
    const auto entry7 = slice (chunk, 29 + 7 * 1024, 1024);
    ASSERT_EQ (slice (chunk, programOffset, 1024), entry7);
    ASSERT_EQ ((int) chunk[fullChunkSize - 1], 7);

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto freshProgram = slice (ownChunk (componentState (*plugin)), programOffset, 1024);
    ASSERT_NE (freshProgram, entry7);

    setComponentState (*plugin, project.getData(), project.getSize());
    EXPECT_EQ (plugin->getCurrentProgram(), 7);

    // What the plug-in now saves as its sound is entry 7, with the 99 entries unchanged.
    const auto resaved = ownChunk (componentState (*plugin));
    ASSERT_EQ (resaved.getSize(), (size_t) fullChunkSize);
    EXPECT_EQ (slice (resaved, programOffset, 1024), entry7);
    EXPECT_EQ (slice (resaved, 0, programOffset), slice (chunk, 0, programOffset));
    EXPECT_EQ ((int) resaved[fullChunkSize - 1], 7);
}

//==============================================================================
TEST (HostParameters, DefaultsAreTheInitProgramsValues)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto params = automatable (*plugin);
    ASSERT_EQ (params.size(), 882);

    // A new instance holds the init program: every program byte rests at its default.
    for (int h = 0; h < numProgramParameters; ++h)
        ASSERT_EQ (params[h]->getDefaultValue(), params[h]->getValue()) << params[h]->getName (100);

    // Worked out from the init program's bytes and the parameters' ranges.
    struct Case { const char* name; float expected; };
    const Case cases[] = {
        { "A Pitch 1",     24.0f / 120.0f },
        { "A Fine 2",      50.0f / 100.0f },
        { "A Level 1",     100.0f / 127.0f },
        { "A Shape Mod 4", 64.0f / 127.0f },
        { "A Glide 1",     70.0f / 127.0f },
        { "A Sync 1",      0.0f },
        { "B Level 1",     100.0f / 127.0f },
        { "Program No.",   0.0f },
        { "SlidLatch 1",   0.0f },
        { "VOLUME",        100.0f / 127.0f },
        { "MOD WHEEL",     0.0f },
        { "PITCHBEND",     8192.0f / 16383.0f },
        { "AT# 60",        0.0f },
    };

    for (const auto& c : cases)
    {
        const auto* found = std::find_if (params.begin(), params.end(),
                                          [&] (auto* p) { return p->getName (100) == c.name; });
        ASSERT_NE (found, params.end()) << c.name;
        EXPECT_NEAR ((*found)->getDefaultValue(), c.expected, 1.0e-6f) << c.name;
    }
}
