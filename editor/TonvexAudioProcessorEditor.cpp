#include "TonvexAudioProcessorEditor.h"
#include "host/TonvexAudioProcessor.h"

TonvexAudioProcessorEditor::TonvexAudioProcessorEditor (TonvexAudioProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setSize (800, 500);
}

TonvexAudioProcessorEditor::~TonvexAudioProcessorEditor() = default;

void TonvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1c1e));
    g.setColour (juce::Colours::white);
    g.setFont (20.0f);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
