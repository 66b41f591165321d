// The built bundle with an instrument behind JACK: the simulator program plays
// the part of a person at the instrument, and what they do must reach the host.

#include <gtest/gtest.h>
#include "HostJackRig.h"

using namespace HostJackRig;

namespace
{
    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }
}

TEST (HostJack, AnInstrumentSweepIsNotSentBackAndTheHostIsCalledOnlyFromItsOwnThreads)
{
    if (! jackServerRuns())
        GTEST_SKIP() << "No JACK server runs: start one with `jackd -d dummy` (scripts/test.sh does).";

    juce::TemporaryFile received (".txt");
    PersonAtTheInstrument person (received.getFile());
    ASSERT_TRUE (person.isReady()) << person.outputText();
    ASSERT_TRUE (rememberSimulatorPorts());
    constexpr int pitch2 = 1, first = 10, last = 69;

    // The host lends the plug-in no run loop (it attaches no view), so JUCE runs the plug-in's
    // messages on a thread of its own: the plug-in must call the host from its audio thread
    // only, handing values over with the blocks' output parameter changes. JUCE's host passes
    // those to its edit controller but not to its own parameter values, so the host's side of
    // the values is checked in a host that reads them (scripts/ardour-sweep.sh).
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        AudioThread audio (*plugin);

        ASSERT_TRUE (waitFor ([] { return connectedTo (simulatorSends, "Prophet 12 Mdl Tonvex")
                                       && connectedTo (simulatorReceives, "Prophet 12 Mdl Tonvex"); }, 10000));

        auto* parameter = parameterNamed (*plugin, "A Pitch 2");
        auto* volume = parameterNamed (*plugin, "VOLUME");
        ASSERT_NE (parameter, nullptr);
        ASSERT_NE (volume, nullptr);
        ParameterLog log (*parameter);
        const auto answersBefore = person.outputText().length();

        // Sixty values 12 ms apart, as a hand turning the knob.
        for (int value = first; value <= last; ++value)
            person.say ("knob " + juce::String (pitch2) + " " + juce::String (value) + "\nwait 12");

        ASSERT_TRUE (waitFor ([&] { return person.outputText().substring (answersBefore).contains ("ok knob " + juce::String (pitch2) + " " + juce::String (last)); }, 20000))
            << person.outputText();

        // A marker the host sends behind everything: once it has arrived, nothing else may have.
        const int marker = 33;
        volume->setValueNotifyingHost ((float) marker / 127.0f);
        const juce::uint8 markerBytes[] = { 0xB0, 7, (juce::uint8) marker };
        const auto markerLine = juce::String::toHexString (markerBytes, 3);
        ASSERT_TRUE (waitFor ([&] { return received.getFile().loadFileAsString().containsIgnoreCase (markerLine); }, 10000))
            << received.getFile().loadFileAsString();

        for (const auto& line : juce::StringArray::fromLines (received.getFile().loadFileAsString()))
            for (const char* nrpn : { "b0 63", "b0 62", "b0 06", "b0 26" })
                EXPECT_FALSE (line.startsWithIgnoreCase (nrpn)) << "sent back to the instrument: " << line;


        // Every call the host heard came on a thread of its own: its message thread or its audio thread.
        for (const auto& e : log.entries())
            EXPECT_TRUE (e.thread == std::this_thread::get_id() || e.thread == audio.getId())
                << "a host call from a thread the host does not own (kind " << (int) e.kind << ")";
    }
}
