#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** A host transport that plays at 120 bpm from the position a test or benchmark moves. */
struct PlayingHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};
