/*
 * Builds a full-editor overlay for transfer progress: two TextButtons that take no clicks form a
 * track and a growing bar, a label shows the location, and a title, a hidden message and two
 * hidden choice buttons sit around them. All geometry hangs on boxX and boxY, which are centred on
 * the owner's size here and in setOwnerSize. resized places every child from them, and paint draws
 * dark backings under the same rectangles. The stored value also sets the bar's width in resized.
 */
#include "ProgBar.h"
#include "editor/EditorFonts.h"

ProgBar::ProgBar (int ownerWidth, int ownerHeight)
    : boxX ((ownerWidth - boxWidth) / 2), boxY ((ownerHeight - boxHeight) / 2)
{
    // Both share the editor's look and ignore the mouse, so a press on them reaches the overlay
    // instead.
    for (auto* b : { &track, &bar })
    {
        b->setLookAndFeel (&look.get());
        b->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*b);
    }

    track.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    track.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9b9ba6));
    bar.setConnectedEdges (juce::Button::ConnectedOnRight);
    bar.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    bar.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff113f48));

    label.setText ("-", juce::dontSendNotification);
    label.setFont (EditorFonts::arial (18.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);

    cancel.setButtonBounds (0, 0, 60, 24, false);
    addAndMakeVisible (cancel);

    title.setFont (EditorFonts::arial (15.0f));
    title.setJustificationType (juce::Justification::centredLeft);
    title.setColour (juce::Label::textColourId, juce::Colour (0xffdcdcdc));
    addAndMakeVisible (title);

    message.setFont (EditorFonts::arial (15.0f));
    message.setJustificationType (juce::Justification::topLeft);
    message.setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    message.setMinimumHorizontalScale (1.0f);
    addChildComponent (message);

    for (auto* choice : { &firstChoice, &secondChoice })
    {
        choice->setButtonBounds (0, 0, 150, 24, false);
        // The callback is copied before it runs, so the owner may reassign onChoice from inside
        // it; the id is 1 or 2 as given to the buttons.
        choice->onClick = [this] (int id) { if (auto callback = onChoice) callback (id); };
        addChildComponent (*choice);
    }

    // The bounds are set last: going from zero size to the owner's size triggers resized, which
    // places the children from the box computed above.
    setBounds (0, 0, ownerWidth, ownerHeight);
}

ProgBar::~ProgBar()
{
    // Clears the shared look from both buttons before the overlay is destroyed.
    track.setLookAndFeel (nullptr);
    bar.setLookAndFeel (nullptr);
}

void ProgBar::setProgress (int v, const juce::String& text)
{
    // The value is clamped before it sizes the bar: 200 becomes 127, a 381-pixel bar inside the
    // 384-pixel track, and -5 becomes 0, a bar with no width.
    value = juce::jlimit (minimum, maximum, v);
    label.setText (text, juce::dontSendNotification);
    // Only the size changes; the bar keeps the position resized gave it.
    bar.setSize (value * 3, barHeight);
}

void ProgBar::setOwnerSize (int ownerWidth, int ownerHeight)
{
    boxX = (ownerWidth - boxWidth) / 2;
    boxY = (ownerHeight - boxHeight) / 2;
    setBounds (0, 0, ownerWidth, ownerHeight);
    // Called directly because setBounds skips resized when the size stays the same.
    resized();
}

void ProgBar::setTitle (const juce::String& text)
{
    title.setText (text, juce::dontSendNotification);
}

void ProgBar::showMessage (const juce::String& text, const juce::String& first, const juce::String& second)
{
    message.setText (text, juce::dontSendNotification);
    message.setVisible (true);
    firstChoice.setText (first);
    secondChoice.setText (second);
    // A choice with empty text stays hidden.
    firstChoice.setVisible (first.isNotEmpty());
    secondChoice.setVisible (second.isNotEmpty());
    repaint();
}

void ProgBar::clearMessage()
{
    message.setText ({}, juce::dontSendNotification);
    message.setVisible (false);
    firstChoice.setVisible (false);
    secondChoice.setVisible (false);
    repaint();
}

juce::Rectangle<int> ProgBar::messageArea() const
{
    // The message panel lies 78 pixels below the bar's top, as wide as the track and 92 tall.
    return { boxX, boxY + 78, trackWidth, 92 };
}

void ProgBar::resized()
{
    track.setBounds (boxX, boxY, trackWidth, barHeight);
    bar.setBounds (boxX, boxY, value * 3, barHeight);
    label.setBounds (boxX, boxY + 40, 88, 24);
    cancel.setBounds (boxX + 319, boxY + 40, 60, 24);
    // The title sits 36 pixels above the bar.
    title.setBounds (boxX - 4, boxY - 36, trackWidth, 24);

    const auto area = messageArea().reduced (10, 8);
    message.setBounds (area.withHeight (44));
    // The inside of the panel is 364x76; the message fills its top 44 pixels and both choices
    // share its bottom 24-pixel row, 160 pixels apart.
    firstChoice.setBounds (area.getX(), area.getBottom() - 24, 150, 24);
    secondChoice.setBounds (area.getX() + 160, area.getBottom() - 24, 150, 24);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (juce::Rectangle<int> (boxX, boxY, trackWidth, barHeight).toFloat().expanded (6.0f), 10.0f);
    // Dark rounded backings behind the track and the location label; paint runs before the
    // children are drawn, so these stay underneath.
    g.fillRoundedRectangle (label.getBounds().toFloat().expanded (4.0f), 5.0f);

    if (message.isVisible())
    {
        g.fillRoundedRectangle (messageArea().toFloat(), 8.0f);
        g.setColour (juce::Colour (0xff37a6c8));
        g.drawRoundedRectangle (messageArea().toFloat().reduced (0.5f), 8.0f, 1.0f);
    }

    g.setColour (juce::Colours::black);
    g.fillRect (cancel.getBounds());
}
