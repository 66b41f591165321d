/*
 * Maps one host index onto JUCE's parameter interface by passing every query and change, with that
 * index, to the owning processor; text conversion goes through the processor's display text in
 * both directions.
 */
#include "HostParameter.h"
#include "host/TonvexAudioProcessor.h"

HostParameter::HostParameter (TonvexAudioProcessor& o, int index)
    : owner (o), hostIndex (index)
{
}

float HostParameter::getValue() const              { return owner.getParameter (hostIndex); }
void HostParameter::setValue (float newValue)      { owner.setParameter (hostIndex, newValue); }
float HostParameter::getDefaultValue() const       { return owner.hostParameterDefault (hostIndex); }
juce::String HostParameter::getLabel() const       { return {}; }
bool HostParameter::isDiscrete() const             { return true; }
// The step count includes 0, so a maximum of 127 gives 128 steps.
int HostParameter::getNumSteps() const             { return owner.hostParameterMaximum (hostIndex) + 1; }

juce::String HostParameter::getName (int maximumStringLength) const
{
    return owner.getParameterName (hostIndex).substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return owner.hostParameterText (hostIndex, normalisedValue).substring (0, maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    // Ranges up to 1024 are searched step by step for a matching display text; larger ranges skip
    // straight to the typed number.
    const int maximum = owner.hostParameterMaximum (hostIndex);

    // Prefer a value whose shown text matches; otherwise take the number typed.
    for (int v = 0; v <= maximum && maximum <= 1024; ++v)
        if (owner.hostParameterText (hostIndex, (float) v / (float) maximum) == text)
            return (float) v / (float) maximum;

    // A maximum of 0 gives 0; typed 64 with a maximum of 127 gives about 0.504, limited to 0..1.
    return maximum > 0 ? juce::jlimit (0.0f, 1.0f, (float) text.getIntValue() / (float) maximum) : 0.0f;
}
