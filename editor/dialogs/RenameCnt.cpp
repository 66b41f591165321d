/*
 * Lays out a fixed 180x50 box: a name editor across the top 24 pixels, holding the given name and
 * selecting all of it when focused, and "Cancel" and "OK" at the two ends of the row below. The
 * owner wires the buttons.
 */
#include "RenameCnt.h"
#include "editor/EditorFonts.h"

RenameCnt::RenameCnt (juce::Point<int> position, const juce::String& name)
{
    editor.setLookAndFeel (&look.get());
    editor.setMultiLine (false);
    editor.setFont (EditorFonts::arial (14.0f));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    editor.setSelectAllWhenFocused (true);
    editor.setText (name, false);
    editor.setBounds (0, 0, 180, 24);
    addAndMakeVisible (editor);

    cancel.setButtonBounds (0, 26, 50, 18, true);
    ok.setButtonBounds (130, 26, 50, 18, true);
    addAndMakeVisible (cancel);
    addAndMakeVisible (ok);

    setBounds (position.x, position.y, 180, 50);
}

RenameCnt::~RenameCnt()
{
    editor.setLookAndFeel (nullptr);
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
