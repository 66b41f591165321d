#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

//==============================================================================
/**
    The standalone program's window: JUCE's standalone window around the
    plug-in, opened with no audio input at all. The plug-in makes no sound, so
    an input would only bring the window's feedback-loop notice; MIDI devices
    are left to the plug-in's own MIDI page.
*/
namespace TonvexStandaloneWindow
{
    /** The channels the window plays the plug-in with: two outputs and no input. */
    inline juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels()
    {
        return { juce::StandalonePluginHolder::PluginInOuts { 0, 2 } };
    }

    /** The window, with its settings kept in the given property set (not owned). */
    inline std::unique_ptr<juce::StandaloneFilterWindow> create (const juce::String& title, juce::PropertySet* settings)
    {
        return std::make_unique<juce::StandaloneFilterWindow> (title, juce::Colours::black, settings, false,
                                                               juce::String(), nullptr, channels(), false);
    }
}
