#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "DesktopAtoms.h"
#include "TestWatchdog.h"
#include "TemporaryHome.h"

// Every test runs with JUCE initialised (message manager, fonts) and in a
// temporary home folder, so that nothing the tests start touches the user's files.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new TestWatchdog (300));

    const TemporaryHome home;
    DesktopAtoms::internWindowManagerAtoms();
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    return result;
}
