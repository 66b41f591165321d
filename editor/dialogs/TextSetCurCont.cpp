/*
 * The preset bank's store box: a name field limited to 16 characters, a combo of numbered entries,
 * and OK and CANCEL buttons, all drawn inside one dimmed overlay. open fills the combo, picks an
 * entry in range, proposes a name, then shows the box and focuses the name field. Return, Escape
 * and both buttons all lead to answer. answer reads the entry and the name, closes the box, and
 * only then reports onStore or onCancel. paint and resized work out the same centred rectangle, so
 * the panel and its controls line up.
 */
#include "TextSetCurCont.h"
#include "editor/EditorFonts.h"

namespace
{
    constexpr int boxWidth = 600, boxHeight = 220;
}

TextSetCurCont::TextSetCurCont()
{
    // Both prompt labels get the same font, colour and right justification, so each sits against
    // its control.
    for (auto [label, text] : { std::pair<juce::Label*, const char*> { &namePrompt, "Preset name:" },
                                { &targetPrompt, "Replace:" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (EditorFonts::arial (16.0f, juce::Font::bold));
        label->setColour (juce::Label::textColourId, juce::Colour (0xfff2f0f0));
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (*label);
    }

    editor.setLookAndFeel (&look.get());
    editor.setFont (EditorFonts::arial (14.0f));
    editor.setInputRestrictions (16);
    // Return and Escape typed in the name field answer just as the buttons and keyPressed do.
    editor.onReturnKey = [this] { answer (okId); };
    editor.onEscapeKey = [this] { answer (cancelId); };
    addAndMakeVisible (editor);

    targets.setLookAndFeel (&look.get());
    targets.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff0b0c0e));
    targets.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    targets.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4e55));
    addAndMakeVisible (targets);

    for (auto* b : { &ok, &cancel })
    {
        // The int a button passes is used as the answer's id, so ok and cancel, made with okId and
        // cancelId, share one handler.
        b->onClick = [this] (int id) { answer (id); };
        addAndMakeVisible (*b);
    }

    setWantsKeyboardFocus (true);
    // The box stays hidden until open is called.
    setVisible (false);
}

TextSetCurCont::~TextSetCurCont()
{
    // The editor and combo stop pointing at the shared look before the members are destroyed.
    editor.setLookAndFeel (nullptr);
    targets.setLookAndFeel (nullptr);
}

void TextSetCurCont::open (juce::Rectangle<int> area, const juce::StringArray& entryNames, int entry, const juce::String& name)
{
    targets.clear (juce::dontSendNotification);

    // Item ids start at 1, because a combo id of 0 means no item. Entry 4 named "Pad" reads "05
    // Pad".
    for (int e = 0; e < entryNames.size(); ++e)
        targets.addItem (juce::String (e + 1).paddedLeft ('0', 2) + "  " + entryNames[e], e + 1);

    // The entry is clamped to the list: with 10 names, entry 12 becomes 9. With no names, index 0
    // selects nothing, so getEntry later gives -1.
    setEntry (juce::jlimit (0, juce::jmax (0, entryNames.size() - 1), entry));
    editor.setText (name, false);

    setBounds (area);
    setVisible (true);
    // Focus then moves to the name field, and the proposed name is selected so typing replaces it.
    toFront (true);
    editor.grabKeyboardFocus();
    editor.selectAll();
}

void TextSetCurCont::answer (int id)
{
    const int entry = getEntry();
    const auto name = getName();
    // The box is closed before any callback runs, so a callback that calls open again is not
    // undone by the close.
    closeBox();

    // OK with no entry chosen (-1) falls through to onCancel.
    if (id == okId && entry >= 0)
    {
        if (auto store = onStore)
            store (entry, name);
    }
    else if (auto cancelled = onCancel)
    {
        cancelled();
    }
}

void TextSetCurCont::closeBox()
{
    setBounds (-100, -100, 50, 50);
    setVisible (false);
}

bool TextSetCurCont::keyPressed (const juce::KeyPress& key)
{
    // Only Return and Escape are consumed; any other key returns false so it passes on.
    if (key == juce::KeyPress::returnKey)
        answer (okId);
    else if (key == juce::KeyPress::escapeKey)
        answer (cancelId);
    else
        return false;

    return true;
}

//==============================================================================
void TextSetCurCont::paint (juce::Graphics& g)
{
    // The whole component is dimmed with translucent black before the panel is drawn.
    g.fillAll (juce::Colour (0xaa000000));
    // The panel's top edge lies at a third of the height: for a 900 x 600 component the centre is
    // (450, 310), giving a top-left of (150, 200).
    const auto box = juce::Rectangle<int> (boxWidth, boxHeight).withCentre ({ getWidth() / 2, getHeight() / 3 + boxHeight / 2 });
    g.setColour (juce::Colour (0xff191919));
    g.fillRect (box);
    g.setColour (juce::Colour (0xff5a5a60));
    g.drawRect (box.expanded (1), 1);
}

void TextSetCurCont::resized()
{
    // This must match the rectangle in paint, or the controls drift off the drawn panel.
    const auto box = juce::Rectangle<int> (boxWidth, boxHeight).withCentre ({ getWidth() / 2, getHeight() / 3 + boxHeight / 2 });
    const int x = box.getX(), y = box.getY();
    namePrompt.setBounds (x + 20, y + 36, 140, 26);
    editor.setBounds (x + 170, y + 36, 300, 26);
    targetPrompt.setBounds (x + 20, y + 84, 140, 26);
    targets.setBounds (x + 170, y + 84, 300, 26);
    // The two 100-pixel buttons and their 20-pixel gap span 220, so they start (600 - 220) / 2 =
    // 190 from the panel's left.
    ok.setBounds (x + (boxWidth - 220) / 2, y + 146, 100, 34);
    cancel.setBounds (x + (boxWidth - 220) / 2 + 120, y + 146, 100, 34);
}
