#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "device/storage/DataFolder.h"

// Every test runs with JUCE initialised (message manager, fonts) and with the
// data folder in a temporary place, so that no test touches the user's files.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile dataFolder;
    dataFolder.getFile().createDirectory();
    DataFolder::setBaseForTesting (dataFolder.getFile());

    const int result = RUN_ALL_TESTS();

    dataFolder.getFile().deleteRecursively();
    DataFolder::setBaseForTesting ({});
    return result;
}
