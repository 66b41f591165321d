/*
 * Hosts the main component in a resizable window whose limits are kept by one constrainer shared
 * with the bottom-right resize corner. The window follows the main component: whenever it asks
 * through onSizeRequest, the editor takes its size, and resized stretches it over the whole
 * window.
 */
#include "TonvexAudioProcessorEditor.h"
#include "host/EditorFactory.h"
#include "host/TonvexAudioProcessor.h"

TonvexAudioProcessorEditor::TonvexAudioProcessorEditor (TonvexAudioProcessor& p)
    : AudioProcessorEditor (p), mainComp (p)
{
    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    addAndMakeVisible (mainComp);
    addAndMakeVisible (corner);
    mainComp.onSizeRequest = [this] { setSize (mainComp.getWidth(), mainComp.getHeight()); };

    setResizable (true, false);
    setConstrainer (&constrainer);
    setSize (mainComp.getWidth(), mainComp.getHeight());
}

void TonvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

bool TonvexAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    return mainComp.keyPressed (key);
}

void TonvexAudioProcessorEditor::resized()
{
    mainComp.setBounds (mainComp.getX(), mainComp.getY(), getWidth(), getHeight());
    corner.setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

//==============================================================================
juce::AudioProcessorEditor* createPluginEditor (TonvexAudioProcessor& processor)
{
    // The caller takes ownership of the returned editor.
    return new TonvexAudioProcessorEditor (processor);
}
