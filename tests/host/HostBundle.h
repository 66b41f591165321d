#pragma once

// The built bundle loaded the way a VST3 host loads it, through JUCE's VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>

namespace HostBundle
{
    inline const juce::File bundle { TONVEX_VST3_BUNDLE };

    /** A new instance of the bundle, prepared for 512-sample blocks at 48 kHz. */
    inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
            return {};

        juce::String error;
        auto plugin = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);

        if (plugin != nullptr)
        {
            plugin->setRateAndBufferSizeDetails (48000.0, 512);
            plugin->prepareToPlay (48000.0, 512);
        }

        return plugin;
    }
}
