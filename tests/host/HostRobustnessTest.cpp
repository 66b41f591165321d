// The built bundle driven the way the strictest hosts and validators drive a
// plug-in: every common sample rate and block size, the audio thread running
// while the message thread restores projects and opens editors, parameters set
// from a thread of the host's own, two instances side by side, and the bypass
// switch kept with the project.

#include "HostHarness.h"

#include <atomic>
#include <thread>

using namespace HostHarness;

namespace
{
    constexpr int ownStateSize = 102430 + 13;   // the full chunk and the bypass switch

    /** The host's audio thread: blocks of the given size (0: random sizes up to the prepared
        maximum) until stopped. */
    class AudioThread
    {
    public:
        AudioThread (juce::AudioPluginInstance& p, int size) : plugin (p), blockSize (size)
        {
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread() { stop(); }

        void stop()
        {
            running = false;

            if (thread.joinable())
                thread.join();
        }

        /** Waits (message loop running) until n more blocks went through. */
        bool waitForBlocks (int n)
        {
            const auto target = blocks.load() + n;

            for (int i = 0; i < 3000 && blocks.load() < target; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            return blocks.load() >= target;
        }

        std::atomic<int> blocks { 0 };
        std::atomic<bool> silent { true };

    private:
        void run()
        {
            const int maximum = plugin.getBlockSize();
            juce::AudioBuffer<float> audio (2, maximum);
            juce::MidiBuffer midi;
            juce::Random random (7);

            while (running)
            {
                const int n = blockSize > 0 ? blockSize : 1 + random.nextInt (maximum);
                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
                block.clear();
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                plugin.processBlock (block, midi);

                // Every channel's first n samples, and nothing past them.
                if (block.getMagnitude (0, n) != 0.0f)
                    silent = false;

                ++blocks;
                std::this_thread::yield();
            }
        }

        juce::AudioPluginInstance& plugin;
        const int blockSize;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    void prepare (juce::AudioPluginInstance& plugin, double rate, int blockSize)
    {
        plugin.releaseResources();
        plugin.setRateAndBufferSizeDetails (rate, blockSize);
        plugin.prepareToPlay (rate, blockSize);
    }

    /** The plug-in's own bytes in its component state: the full chunk and the bypass switch. */
    juce::MemoryBlock ownState (juce::AudioPluginInstance& plugin)
    {
        const auto component = componentState (plugin);
        const auto offset = chunkOffset (component);

        if (offset + ownStateSize > component.getSize())
            return {};

        return { static_cast<const char*> (component.getData()) + offset, (size_t) ownStateSize };
    }

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : automatable (plugin))
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    float stepOf (juce::AudioProcessorParameter& p, int step)
    {
        return (float) step / (float) (p.getNumSteps() - 1);
    }

    bool isBypassed (juce::AudioPluginInstance& plugin)
    {
        return plugin.getBypassParameter() != nullptr && plugin.getBypassParameter()->getValue() >= 0.5f;
    }
}

//==============================================================================
TEST (HostRobustness, EverySampleRateAndBlockSizeProcessesSilently)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        for (const int blockSize : { 1, 32, 511, 512, 8192, 0 })
        {
            SCOPED_TRACE ("rate " + std::to_string (rate) + ", block " + std::to_string (blockSize));
            prepare (*plugin, rate, blockSize > 0 ? blockSize : 4096);
            EXPECT_EQ (plugin->getLatencySamples(), 0);

            AudioThread audio (*plugin, blockSize);
            ASSERT_TRUE (audio.waitForBlocks (blockSize == 1 ? 2000 : 50));
            audio.stop();
            EXPECT_TRUE (audio.silent);
        }
    }
}

TEST (HostRobustness, ProjectsRestoredWhileTheAudioThreadRuns)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto* cutoff = parameterNamed (*plugin, "A LPF Freq");
    ASSERT_NE (cutoff, nullptr);

    // Two projects that differ in their program and its sound.
    plugin->setCurrentProgram (3);
    cutoff->setValueNotifyingHost (stepOf (*cutoff, 20));
    processSomeBlocks (*plugin);
    const auto first = componentState (*plugin);
    plugin->setCurrentProgram (9);
    cutoff->setValueNotifyingHost (stepOf (*cutoff, 140));
    processSomeBlocks (*plugin);
    const auto second = componentState (*plugin);
    ASSERT_NE (first, second);

    AudioThread audio (*plugin, 64);

    for (int i = 0; i < 40; ++i)
    {
        const auto& project = i % 2 == 0 ? first : second;
        setComponentState (*plugin, project.getData(), project.getSize());
        ASSERT_TRUE (audio.waitForBlocks (2));
    }

    audio.stop();

    // The last project restored is the plug-in's state, sound and program number alike.
    EXPECT_EQ (plugin->getCurrentProgram(), 9);
    EXPECT_EQ (cutoff->getValue(), stepOf (*cutoff, 140));
    EXPECT_EQ (componentState (*plugin), second);
}

TEST (HostRobustness, ParametersSetFromAThreadOfTheHostsOwnArriveWhole)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto params = automatable (*plugin);
    ASSERT_EQ (params.size(), 882);

    // Both layers' program bytes, set from a host thread while the audio thread runs.
    constexpr int numProgramParameters = 618;
    std::vector<float> expected ((size_t) numProgramParameters);
    juce::Random random (4242);

    for (int h = 0; h < numProgramParameters; ++h)
        expected[(size_t) h] = stepOf (*params[h], random.nextInt (params[h]->getNumSteps()));

    AudioThread audio (*plugin, 128);

    std::thread automation ([&]
    {
        for (int round = 0; round < 3; ++round)
            for (int h = 0; h < numProgramParameters; ++h)
                params[h]->setValueNotifyingHost (round < 2 ? 1.0f - expected[(size_t) h] : expected[(size_t) h]);
    });

    automation.join();
    ASSERT_TRUE (audio.waitForBlocks (20));
    audio.stop();

    // What the plug-in itself holds: its project, opened in another instance.
    const auto project = componentState (*plugin);
    auto reopened = loadPlugin();
    ASSERT_NE (reopened, nullptr);
    setComponentState (*reopened, project.getData(), project.getSize());
    const auto reopenedParams = automatable (*reopened);

    for (int h = 0; h < numProgramParameters; ++h)
        ASSERT_EQ (reopenedParams[h]->getValue(), expected[(size_t) h]) << params[h]->getName (100);
}

TEST (HostRobustness, EditorOpenedAndClosedWhileProcessing)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    AudioThread audio (*plugin, 256);

    for (int i = 0; i < 6; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (audio.waitForBlocks (5));
        editor.reset();
        ASSERT_TRUE (audio.waitForBlocks (5));
    }

    audio.stop();
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}

TEST (HostRobustness, TwoInstancesInOneHostKeepTheirOwnState)
{
    auto one = loadPlugin();
    auto two = loadPlugin();
    ASSERT_NE (one, nullptr);
    ASSERT_NE (two, nullptr);

    auto* cutoffOne = parameterNamed (*one, "A LPF Freq");
    auto* cutoffTwo = parameterNamed (*two, "A LPF Freq");
    ASSERT_TRUE (cutoffOne != nullptr && cutoffTwo != nullptr);

    {
        AudioThread audioOne (*one, 512), audioTwo (*two, 333);
        one->setCurrentProgram (5);
        two->setCurrentProgram (50);
        cutoffOne->setValueNotifyingHost (stepOf (*cutoffOne, 30));
        cutoffTwo->setValueNotifyingHost (stepOf (*cutoffTwo, 130));
        ASSERT_TRUE (audioOne.waitForBlocks (10) && audioTwo.waitForBlocks (10));
    }

    EXPECT_EQ (one->getCurrentProgram(), 5);
    EXPECT_EQ (two->getCurrentProgram(), 50);
    EXPECT_EQ (cutoffOne->getValue(), stepOf (*cutoffOne, 30));
    EXPECT_EQ (cutoffTwo->getValue(), stepOf (*cutoffTwo, 130));

    // One goes away; the other goes on as it was.
    const auto stateTwo = ownState (*two);
    one.reset();
    processSomeBlocks (*two);
    EXPECT_EQ (ownState (*two), stateTwo);
}

//==============================================================================
TEST (HostBypass, AProjectSavedBypassedReopensBypassed)
{
    juce::MemoryBlock bypassed, active;

    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (plugin->getBypassParameter(), nullptr);
        EXPECT_FALSE (isBypassed (*plugin));

        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        processSomeBlocks (*plugin);
        bypassed = componentState (*plugin);

        plugin->getBypassParameter()->setValueNotifyingHost (0.0f);
        processSomeBlocks (*plugin);
        active = componentState (*plugin);
    }

    // Into a fresh instance and into one whose switch is the other way round.
    for (const bool startBypassed : { false, true })
    {
        for (const bool savedBypassed : { false, true })
        {
            auto plugin = loadPlugin();
            ASSERT_NE (plugin, nullptr);
            plugin->getBypassParameter()->setValueNotifyingHost (startBypassed ? 1.0f : 0.0f);
            processSomeBlocks (*plugin);

            const auto& project = savedBypassed ? bypassed : active;
            setComponentState (*plugin, project.getData(), project.getSize());
            EXPECT_EQ (isBypassed (*plugin), savedBypassed) << "started " << startBypassed;

            // Processing does not undo it, and the project saves the same bytes again.
            processSomeBlocks (*plugin);
            EXPECT_EQ (isBypassed (*plugin), savedBypassed);
            EXPECT_EQ (componentState (*plugin), project);
        }
    }
}

TEST (HostBypass, AProjectOfAnEarlierBuildOpensActiveWithItsPrograms)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
    processSomeBlocks (*plugin);

    // An earlier build's project: the full chunk alone.
    const auto file = juce::File (TONVEX_SOURCE_DIR).getChildFile ("tests/fixtures/earlier-layout-program-7.vst3state.gz");
    juce::FileInputStream compressed (file);
    juce::GZIPDecompressorInputStream unzipped (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
    juce::MemoryBlock project;
    unzipped.readIntoMemoryBlock (project);
    const auto offset = chunkOffset (project);
    ASSERT_LT (offset, project.getSize());

    setComponentState (*plugin, project.getData(), project.getSize());
    EXPECT_FALSE (isBypassed (*plugin));
    EXPECT_EQ (plugin->getCurrentProgram(), 7);

    // The 99 entries are the project's, unchanged.
    const auto saved = ownState (*plugin);
    ASSERT_EQ (saved.getSize(), (size_t) ownStateSize);
    EXPECT_EQ (std::memcmp (saved.getData(), static_cast<const char*> (project.getData()) + offset, 101405), 0);
}
