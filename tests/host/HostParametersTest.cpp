// The built bundle's parameters, programs and state as a VST3 host sees them.

#include "HostHarness.h"
#include "../TemporaryHome.h"

using namespace HostHarness;

//==============================================================================
TEST (HostParameters, HostSeesExactly882AutomatableParametersWithTheirNames)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto params = automatable (*plugin);
    ASSERT_EQ (params.size(), 882);

    struct Case { int index; const char* name; const char* text; };
    const Case cases[] = {
        { 0, "A Pitch 1", nullptr },
        { 309, "A A B Mode", nullptr },
        { 310, "B Pitch 1", nullptr },
        { 618, "Program No.", nullptr },
        { 625, "MOD WHEEL", "0" },
        { 631, "VOLUME", "100" },
        { 700, "CC# 76", "0" },
        { 752, "AT# 0", "0" },
        { 880, "PITCHBEND", "0" },
        { 881, "CHANNELPRESS", "0" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (params[c.index]->getName (100), c.name) << c.index;

        if (c.text != nullptr)
            EXPECT_EQ (params[c.index]->getCurrentValueAsText(), c.text) << c.index;
    }

    EXPECT_NEAR (params[631]->getValue(), 100.0f / 127.0f, 1.0e-6f);
}

TEST (HostParameters, AutomationChangesTheModelAndItsTexts)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto params = automatable (*plugin);
    ASSERT_EQ (params.size(), 882);

    // Host index 12 is "A Shape 1" (0..19, oscillator shapes); 66 is "A LPF Freq" (0..164).
    params[12]->setValueNotifyingHost (4.0f / 19.0f);
    params[66]->setValueNotifyingHost (100.0f / 164.0f);
    processSomeBlocks (*plugin);

    EXPECT_EQ (params[12]->getName (100), "A Shape 1");
    EXPECT_EQ (params[12]->getCurrentValueAsText(), "Sine");
    EXPECT_EQ (params[66]->getCurrentValueAsText(), "100");

    // "Program No." picks a slot of the banks; its text names it.
    params[618]->setValueNotifyingHost (5.0f * 99.0f / 791.0f);
    processSomeBlocks (*plugin);
    EXPECT_TRUE (params[618]->getCurrentValueAsText().startsWith ("F 2: P 1 ")) << params[618]->getCurrentValueAsText();
}

TEST (HostParameters, NinetyNineNamedPrograms)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    ASSERT_EQ (plugin->getNumPrograms(), 99);
    juce::StringArray names;

    for (int i = 0; i < 99; ++i)
    {
        const auto name = plugin->getProgramName (i);
        EXPECT_TRUE (name.isNotEmpty()) << i;
        names.add (name);
    }

    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), 99);
}

TEST (HostState, TheProjectHoldsTheFullChunkAndRestoresTheSamePresetBank)
{
    juce::MemoryBlock saved;

    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        plugin->setCurrentProgram (7);
        saved = componentState (*plugin);
    }

    const auto offset = chunkOffset (saved);
    ASSERT_GE (saved.getSize(), offset + 102430);
    auto* chunk = static_cast<char*> (saved.getData()) + offset;
    EXPECT_EQ (chunk[102429], 7);

    // The project is edited: entry 0 gets another name and entry 98 other sound bytes.
    std::memcpy (chunk + 29 + 402, "Another Name    ", 16);
    std::memset (chunk + 29 + 98 * 1024, 0x11, 300);

    // The plug-in is gone; a new one restores the project and holds the same 99 entries.
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    setComponentState (*plugin, saved.getData(), saved.getSize());

    const auto restored = componentState (*plugin);
    const auto restoredOffset = chunkOffset (restored);
    ASSERT_GE (restored.getSize(), restoredOffset + 102430);
    const auto* restoredEntries = static_cast<const char*> (restored.getData()) + restoredOffset + 29;
    int firstDifference = -1;
    for (int i = 0; i < 99 * 1024 && firstDifference < 0; ++i)
        if (restoredEntries[i] != chunk[29 + i])
            firstDifference = i;
    EXPECT_EQ (firstDifference, -1) << "entry " << firstDifference / 1024 << " byte " << firstDifference % 1024;
}

TEST (HostState, ShortOrGarbageChunksChangeNothing)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto before = componentState (*plugin);
    const auto offset = chunkOffset (before);
    ASSERT_LT (offset, before.getSize());

    juce::MemoryBlock garbage (120000, false);
    juce::Random random (2203);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    const auto* bare = static_cast<const char*> (before.getData()) + offset;

    // The host's envelope around a chunk of garbage as long as the plug-in's own.
    auto wrapped = before;
    wrapped.copyFrom (garbage.getData(), (int) offset, 102430 + 13);

    setComponentState (*plugin, garbage.getData(), 0);
    setComponentState (*plugin, garbage.getData(), 1);
    setComponentState (*plugin, garbage.getData(), 29);
    setComponentState (*plugin, garbage.getData(), 60000);
    setComponentState (*plugin, garbage.getData(), 102430);
    setComponentState (*plugin, garbage.getData(), 102443);
    setComponentState (*plugin, wrapped.getData(), wrapped.getSize());
    setComponentState (*plugin, bare, 101404);           // the plug-in's own chunk, cut short

    EXPECT_EQ (componentState (*plugin), before);
}

TEST (HostState, ThePluginKeepsItsFilesInItsDataFolder)
{
    const auto dataFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                .getChildFile ("Merrowfold");
    ASSERT_TRUE (TemporaryHome::holds (dataFolder)) << dataFolder.getFullPathName();
    dataFolder.deleteRecursively();

    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        processSomeBlocks (*plugin);
    }

    // Written at start (when missing) and at tear-down; the port file only once ports are
    // chosen, so that a start alone (a host's scan) does not end the first start. An instance
    // that lives until its first-start search ends (a slow machine) has chosen the simulated
    // instrument, the only one that answers here.
    EXPECT_EQ (dataFolder.getChildFile ("ph12plugstV2.dat").getSize(), 400);
    EXPECT_EQ (dataFolder.getChildFile ("Ph12_data.dat").getSize(), 811034);
    const auto ports = dataFolder.getChildFile ("pro12plports.dat");
    EXPECT_TRUE (! ports.exists() || ports.loadFileAsString().startsWith ("Prophet 12 Simulator"))
        << ports.loadFileAsString();
}
