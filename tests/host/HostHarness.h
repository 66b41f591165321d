#pragma once

// The built bundle driven as a VST3 host drives it: loaded through JUCE's VST3
// hosting, fed blocks, its project state read and handed back.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "HostBundle.h"

namespace HostHarness
{
    using HostBundle::bundle;
    using HostBundle::loadPlugin;

    /** The parameters a host offers for automation: the automatable ones, without the
        program-list selector that the VST3 format adds for a plug-in with programs (hosts
        show it as the program list, not as an automation lane). */
    inline juce::Array<juce::AudioProcessorParameter*> automatable (juce::AudioPluginInstance& plugin)
    {
        juce::Array<juce::AudioProcessorParameter*> result;

        for (auto* p : plugin.getParameters())
            if (p->isAutomatable() && p->getName (100) != "Program")
                result.add (p);

        return result;
    }

    /** Runs blocks, which delivers the host's parameter changes to the plug-in. */
    inline void processSomeBlocks (juce::AudioPluginInstance& plugin, int blocks = 4)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;

        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            plugin.processBlock (audio, midi);
        }
    }

    /** The bytes the plug-in's component gave the host for its project (JUCE's host keeps them,
        base64-encoded, in an XML element). */
    inline juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostState, component;
        plugin.getStateInformation (hostState);

        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* element = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());

        return component;
    }

    /** Hands the plug-in's component exactly these bytes, as a host restoring a project does. */
    inline void setComponentState (juce::AudioPluginInstance& plugin, const void* data, size_t size)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (data, size).toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (xml, hostState);
        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    /** Where the plug-in's own chunk starts inside the component state: the VST3 wrapper puts a
        block of its own and a bank header in front, which keep projects of the plug-in's older
        format readable, and a little data of its own behind. */
    inline size_t chunkOffset (const juce::MemoryBlock& componentBytes)
    {
        const juce::String tag ("Prophet12TonvexBankVersion100");
        const auto* bytes = static_cast<const char*> (componentBytes.getData());

        for (size_t i = 0; i + 29 <= componentBytes.getSize(); ++i)
            if (std::memcmp (bytes + i, tag.toRawUTF8(), 29) == 0)
                return i;

        return componentBytes.getSize();
    }
}

// Readable failure messages for the byte blocks the host tests compare.
namespace juce
{
    inline void PrintTo (const MemoryBlock& block, std::ostream* os)
    {
        *os << "[" << block.getSize() << " bytes] "
            << String::toHexString (block.getData(), (int) jmin ((size_t) 48, block.getSize())).toStdString();
    }
}
