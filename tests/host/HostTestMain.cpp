#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "../TestWatchdog.h"
#include "../TemporaryHome.h"
#include "../DesktopAtoms.h"

// The bundle under test and every program the host tests start keep their
// files in a temporary home folder, so that host tests never touch the user's
// ports, banks or settings.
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
