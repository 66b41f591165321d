#pragma once

namespace juce { class AudioProcessorEditor; }
class TonvexAudioProcessor;

/** Builds the plug-in's editor. It is defined with the editor, so the processor
    creates one without depending on any of the editor's headers. */
juce::AudioProcessorEditor* createPluginEditor (TonvexAudioProcessor&);
