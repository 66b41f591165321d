/*
 * Shows the latency panel of the MIDI page: a label naming the sample rate in use, a delay slider
 * for that rate and a caption beside the slider. setLatencyValues loads the rate index and a copy
 * of the delay table and shows the rate's entry on the slider. Each later slider move writes into
 * that table at the same index and hands the whole table, with the delay mode, to onDelaysChanged.
 */
#include "MIDI_Sync.h"
#include "EditorFonts.h"

MIDI_Sync::MIDI_Sync()
{
    rateLabel.setTextAndFont (rateText (0), "Arial", 12.0f);
    rateLabel.setJustification (juce::Justification::centredLeft);
    rateLabel.setBounds (76, 30, 80, 14);
    addAndMakeVisible (rateLabel);

    slider.setBounds (76, 50, 200, 18);
    slider.onValueChange = [this] (int value) { delayMoved (value); };
    addAndMakeVisible (slider);

    caption.setText ("Delay:", juce::dontSendNotification);
    caption.setFont (EditorFonts::arial (12.0f));
    caption.setColour (juce::Label::textColourId, juce::Colour (0xfff3f3f3));
    caption.setBounds (26, 48, 150, 24);
    // The caption's bounds overlap the slider's left end, so it lets clicks through to the slider.
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    setSize (300, 80);
}

juce::String MIDI_Sync::rateText (int index)
{
    static const char* const texts[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    // Indices outside the table's six entries, negative ones included, give an empty string, so
    // the label goes blank instead of reading out of range.
    return juce::isPositiveAndBelow (index, (int) std::size (texts)) ? juce::String (texts[index]) : juce::String();
}

void MIDI_Sync::setLatencyValues (int newMode, int newDelayMode, int newRateIndex, const juce::Array<int>& newDelays)
{
    mode = newMode;
    delayMode = newDelayMode;
    rateIndex = newRateIndex;
    delays = newDelays;
    rateLabel.setText (rateText (rateIndex));
    // A table shorter than the rate index shows 0 instead of reading past its end.
    slider.setValue (juce::isPositiveAndBelow (rateIndex, delays.size()) ? delays[rateIndex] : 0, false);
}

void MIDI_Sync::delayMoved (double value)
{
    // A negative rate index has no slot in the table, so the move is dropped and nothing is
    // reported.
    if (rateIndex < 0)
        return;

    // A short table grows with zeros up to the rate's slot: at rate index 3 with two entries it
    // becomes {d0, d1, 0, value}.
    while (delays.size() <= rateIndex)
        delays.add (0);

    delays.set (rateIndex, (int) value);

    if (onDelaysChanged != nullptr)
        onDelaysChanged (delayMode, delays);
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xfff3f3f3));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
}
