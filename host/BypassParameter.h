#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/**
    The bypass switch every VST3 plug-in must offer. The plug-in makes no
    sound, so there is nothing to bypass: the switch exists for the format's
    sake and stays out of the host's automation lists.
*/
class BypassParameter : public juce::AudioParameterBool
{
public:
    BypassParameter() : juce::AudioParameterBool ("byps", "Bypass", false) {}

    bool isAutomatable() const override { return false; }
};
