#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>

// The plug-in keeps its files in the user's configuration folder; the bundle
// under test gets a temporary one, so that host tests never touch the user's
// ports, banks or settings.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    juce::TemporaryFile configFolder;
    configFolder.getFile().createDirectory();
    setenv ("XDG_CONFIG_HOME", configFolder.getFile().getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    configFolder.getFile().deleteRecursively();
    return result;
}
