// The standalone program: JUCE's standalone window around the plug-in, set up
// for an editor that makes no sound. The plug-in's audio input is never opened
// here, so the window has no reason to warn about a feedback loop, and MIDI
// devices are left to the plug-in's own MIDI page.

#include "host/standalone/TonvexStandaloneWindow.h"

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
            window = TonvexStandaloneWindow::create (getApplicationName(), settings.getUserSettings());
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
