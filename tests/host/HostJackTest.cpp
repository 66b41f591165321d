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

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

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

        // With the editor open the host lends the plug-in its run loop: the value arrives inside
        // a gesture that ends by itself. Without, it goes out with the next block's output
        // parameter changes, which JUCE's host hands its edit controller but not its own
        // parameter values: all that can be seen here is that nothing came from another thread.
        if (withEditor)
        {
            EXPECT_TRUE (waitFor ([&] { return std::abs (parameter->getValue() - target) < 0.5f / lpfFreqRange; }, 5000))
                << parameter->getValue() * lpfFreqRange;

            using Entry = ParameterLog::Entry;
            EXPECT_TRUE (waitFor ([&] { const auto e = log.entries(); return ! e.empty() && e.back().kind == Entry::end; }, 5000));
            const auto entries = log.entries();
            ASSERT_FALSE (entries.empty());
            EXPECT_EQ (entries.front().kind, Entry::begin);
            EXPECT_EQ (entries.back().kind, Entry::end);
            EXPECT_GE (log.timeOfValue (target, 0.5f / lpfFreqRange), entries.front().timeMs);
        }
        else
        {
            waitFor ([] { return false; }, 500);
        }

        for (const auto& e : log.entries())
            EXPECT_TRUE (e.thread == std::this_thread::get_id() || e.thread == audio.getId())
                << "a host call from a thread the host does not own (kind " << (int) e.kind << ")";

        editor.reset();
    }
}

TEST (HostJack, AnInstrumentSweepIsNotSentBackAndBothEndsStayOnItsLastValue)
{
    if (! jackServerRuns())
        GTEST_SKIP() << "No JACK server runs: start one with `jackd -d dummy` (scripts/test.sh does).";

    juce::TemporaryFile received (".txt");
    PersonAtTheInstrument person (received.getFile());
    ASSERT_TRUE (person.isReady()) << person.outputText();
    ASSERT_TRUE (rememberSimulatorPorts());
    constexpr int pitch2 = 1, first = 10, last = 69;

    for (const bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "with the editor open" : "without an editor");
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        AudioThread audio (*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor (withEditor ? plugin->createEditorIfNeeded() : nullptr);

        ASSERT_TRUE (waitFor ([] { return connectedTo (simulatorSends, "Prophet 12 Mdl Tonvex")
                                       && connectedTo (simulatorReceives, "Prophet 12 Mdl Tonvex"); }, 10000));

        auto* parameter = parameterNamed (*plugin, "A Pitch 2");
        auto* volume = parameterNamed (*plugin, "VOLUME");
        ASSERT_NE (parameter, nullptr);
        ASSERT_NE (volume, nullptr);
        const float range = (float) parameter->getNumSteps() - 1.0f;
        ParameterLog log (*parameter);
        const auto answersBefore = person.outputText().length();

        // Sixty values 12 ms apart, as a hand turning the knob.
        for (int value = first; value <= last; ++value)
            person.say ("knob " + juce::String (pitch2) + " " + juce::String (value) + "\nwait 12");

        ASSERT_TRUE (waitFor ([&] { return person.outputText().substring (answersBefore).contains ("ok knob " + juce::String (pitch2) + " " + juce::String (last)); }, 20000))
            << person.outputText();
        if (withEditor)   // JUCE's host shows the value only through the edit calls (see above)
            EXPECT_TRUE (waitFor ([&] { return std::abs (parameter->getValue() * range - (float) last) < 0.5f; }, 5000))
                << parameter->getValue() * range;

        // A marker the host sends behind everything: once it has arrived, nothing else may have.
        const int marker = withEditor ? 34 : 33;
        volume->setValueNotifyingHost ((float) marker / 127.0f);
        const juce::uint8 markerBytes[] = { 0xB0, 7, (juce::uint8) marker };
        const auto markerLine = juce::String::toHexString (markerBytes, 3);
        ASSERT_TRUE (waitFor ([&] { return received.getFile().loadFileAsString().contains (markerLine); }, 10000))
            << received.getFile().loadFileAsString();

        for (const auto& line : juce::StringArray::fromLines (received.getFile().loadFileAsString()))
            for (const char* nrpn : { "b0 63", "b0 62", "b0 06", "b0 26" })
                EXPECT_FALSE (line.startsWith (nrpn)) << "sent back to the instrument: " << line;

        if (withEditor)
            EXPECT_NEAR (parameter->getValue() * range, (float) last, 0.5f);

        // Every call the host heard came on a thread of its own: its message thread or its audio thread.
        for (const auto& e : log.entries())
            EXPECT_TRUE (e.thread == std::this_thread::get_id() || e.thread == audio.getId())
                << "a host call from a thread the host does not own (kind " << (int) e.kind << ")";

        editor.reset();
    }
}
