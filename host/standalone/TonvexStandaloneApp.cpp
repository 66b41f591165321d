// The standalone program: JUCE's standalone window around the plug-in, set up
// for an editor that makes no sound. The plug-in's audio input is never opened
// here, so the window has no reason to warn about a feedback loop, and MIDI
// devices are left to the plug-in's own MIDI page.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
    class TonvexStandaloneApp : public juce::JUCEApplication
    {
    public:
        TonvexStandaloneApp()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = getApplicationName();
            options.filenameSuffix = ".settings";
            options.osxLibrarySubFolder = "Application Support";
           #if JUCE_LINUX || JUCE_BSD
            options.folderName = "~/.config";
           #endif
            settings.setStorageParameters (options);
        }

        const juce::String getApplicationName() override           { return JucePlugin_Name; }
        const juce::String getApplicationVersion() override        { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override                 { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            // No input channels: the device opens outputs only and the window shows no mute notice.
            const juce::StandalonePluginHolder::PluginInOuts outputsOnly[] = { { 0, 2 } };

            window = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(), juce::Colours::black, settings.getUserSettings(), false, juce::String(), nullptr,
                juce::Array<juce::StandalonePluginHolder::PluginInOuts> (outputsOnly, 1), false);

            window->setVisible (true);
        }

        void shutdown() override
        {
            window = nullptr;
            settings.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (window != nullptr)
                window->pluginHolder->savePluginState();

            quit();
        }

    private:
        juce::ApplicationProperties settings;
        std::unique_ptr<juce::StandaloneFilterWindow> window;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new TonvexStandaloneApp(); }
