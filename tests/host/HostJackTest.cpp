// The built bundle with an instrument behind JACK: the simulator program plays
// the part of a person at the instrument, and what they do must reach the host.

#include <gtest/gtest.h>
#include "HostJackRig.h"
#include "../TemporaryHome.h"

using namespace HostJackRig;

namespace
{
    // "LPF Freq" of layer A: program parameter 85 (0..164), host parameter 66.
    constexpr int lpfFreq = 85;
    constexpr int lpfFreqHostIndex = 66;
    constexpr float lpfFreqRange = 164.0f;

    juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& plugin, int hostIndex)
    {
        // The automatable parameters in host order (the format's program selector is not one of them).
        int h = 0;

        for (auto* p : plugin.getParameters())
            if (p->isAutomatable() && p->getName (100) != "Program" && h++ == hostIndex)
                return p;

        return nullptr;
    }
}

TEST (HostJack, AKnobTurnedOnTheInstrumentReachesTheHostWithItsGesture)
{
    if (! jackServerRuns())
        GTEST_SKIP() << "No JACK server runs: start one with `jackd -d dummy` (scripts/test.sh does).";

    const auto dataFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Merrowfold");
    ASSERT_TRUE (TemporaryHome::holds (dataFolder)) << dataFolder.getFullPathName();

    PersonAtTheInstrument person;
    ASSERT_TRUE (person.isReady()) << person.outputText();
    ASSERT_TRUE (rememberSimulatorPorts());

    for (const bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "with the editor open" : "without an editor");
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        AudioThread audio (*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        if (withEditor)
        {
            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
        }

        ASSERT_TRUE (waitFor ([] { return connectedTo (simulatorSends, "Prophet 12 Mdl Tonvex"); }, 10000));

        auto* parameter = hostParameter (*plugin, lpfFreqHostIndex);
        ASSERT_NE (parameter, nullptr);
        ASSERT_EQ (parameter->getName (100), "A LPF Freq");
        ParameterLog log (*parameter);

        const int value = withEditor ? 37 : 121;
        ASSERT_GT (person.turnKnob (lpfFreq, value), 0.0) << person.outputText();

        const auto target = (float) value / lpfFreqRange;
        EXPECT_TRUE (waitFor ([&] { return std::abs (parameter->getValue() - target) < 0.5f / lpfFreqRange; }, 5000))
            << parameter->getValue() * lpfFreqRange;

        // The value arrives inside a gesture that ends by itself.
        using Entry = ParameterLog::Entry;
        EXPECT_TRUE (waitFor ([&] { const auto e = log.entries(); return ! e.empty() && e.back().kind == Entry::end; }, 5000));
        const auto entries = log.entries();
        ASSERT_FALSE (entries.empty());
        EXPECT_EQ (entries.front().kind, Entry::begin);
        EXPECT_EQ (entries.back().kind, Entry::end);
        EXPECT_GE (log.timeOfValue (target, 0.5f / lpfFreqRange), entries.front().timeMs);

        editor.reset();
    }
}
