#include "TonvexAudioProcessor.h"
#include "editor/TonvexAudioProcessorEditor.h"

namespace
{
    constexpr int numHostPrograms = 99;
}

//==============================================================================
TonvexAudioProcessor::TonvexAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::mono(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

TonvexAudioProcessor::~TonvexAudioProcessor() = default;

//==============================================================================
const juce::String TonvexAudioProcessor::getName() const   { return "Prophet 12 Tonvex"; }
double TonvexAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool TonvexAudioProcessor::acceptsMidi() const             { return true; }
bool TonvexAudioProcessor::producesMidi() const            { return true; }
bool TonvexAudioProcessor::isMidiEffect() const            { return false; }
bool TonvexAudioProcessor::hasEditor() const               { return true; }

bool TonvexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // One configuration only: a mono input and a stereo output.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TonvexAudioProcessor::prepareToPlay (double, int)
{
    if (getLatencySamples() != 0)
        setLatencySamples (0);
}

void TonvexAudioProcessor::releaseResources() {}

void TonvexAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&)
{
    // The plug-in makes no sound: outputs without an input stay silent.
    for (int ch = getTotalNumInputChannels(); ch < audio.getNumChannels(); ++ch)
        audio.clear (ch, 0, audio.getNumSamples());
}

//==============================================================================
juce::AudioProcessorEditor* TonvexAudioProcessor::createEditor()
{
    return new TonvexAudioProcessorEditor (*this);
}

//==============================================================================
int TonvexAudioProcessor::getNumPrograms()                            { return numHostPrograms; }
int TonvexAudioProcessor::getCurrentProgram()                         { return 0; }
void TonvexAudioProcessor::setCurrentProgram (int)                    {}
const juce::String TonvexAudioProcessor::getProgramName (int)         { return {}; }
void TonvexAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void TonvexAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void TonvexAudioProcessor::setStateInformation (const void*, int) {}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonvexAudioProcessor();
}
