// The standalone program's window: the plug-in makes no sound, so the window
// opens no audio input and shows no notice about one.

#include "DeviceRig.h"
#include "EditorTestSupport.h"

#include "host/standalone/TonvexStandaloneWindow.h"

TEST (EditorStandalone, PlaysThePluginWithoutAudioInputSoNoFeedbackNoticeIsShown)
{
    // JUCE's standalone window shows "Audio input is muted to avoid feedback loop" exactly when
    // its holder reports a possible feedback loop (inputs and outputs both present).
    DeviceRig::RecordingRig rig;
    juce::PropertySet settings;
    settings.setValue ("shouldMuteInput", true);   // what a fresh standalone starts with

    juce::StandalonePluginHolder holder (&settings, false, {}, nullptr, TonvexStandaloneWindow::channels(), false);
    EditorTest::pump (50);

    ASSERT_NE (holder.processor, nullptr);
    EXPECT_GT (holder.processor->getMainBusNumInputChannels(), 0) << "the plug-in itself keeps its input bus";
    EXPECT_EQ (holder.getNumInputChannels(), 0);
    EXPECT_FALSE (holder.getProcessorHasPotentialFeedbackLoop());
}
