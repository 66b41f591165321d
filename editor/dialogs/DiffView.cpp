/*
 * Shows the program differences over a dimmed backdrop: a centred box with a title bar, a summary
 * and the two program titles as column heads, and a ListBox whose rows come from the differences
 * vector through this class as its model. getBox derives the box from the row count and the view's
 * size, and both paint and resized use it. Every way out (the close button, a click outside,
 * Escape) goes through close, which posts onClose to the message queue.
 */
#include "DiffView.h"
#include "editor/EditorFonts.h"

namespace
{
    const juce::Colour boxColour { 0xff1a1b1e }, titleColour { 0xff700010 }, frameColour { 0xff2c2e33 };
    const juce::Colour labelColour { 0xffc8ccd2 }, valueColour { 0xffb6fffd };
    constexpr int margin = 12, columnLabel = 230, maxBoxHeight = 520;
}

DiffView::DiffView (std::vector<ProgramDiff::Difference> list_, const juce::String& left, const juce::String& right)
    : differences (std::move (list_)), leftTitle (left), rightTitle (right)
{
    setOpaque (false);
    setWantsKeyboardFocus (true);

    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, boxColour);
    list.setColour (juce::ListBox::outlineColourId, frameColour);
    addAndMakeVisible (list);

    closeButton.onClick = [this] (int) { close(); };
    addAndMakeVisible (closeButton);
}

DiffView::~DiffView()
{
    // Detaches the list from this model before the members are torn down, so the ListBox keeps no
    // pointer back into the view.
    list.setModel (nullptr);
}

juce::String DiffView::getSummary() const
{
    const auto n = (int) differences.size();

    if (n == 0)
        return "The programs are equal.";

    return juce::String (n) + (n == 1 ? " difference" : " differences");
}

juce::Rectangle<int> DiffView::getBox() const
{
    // At least one row of height is kept for an empty list. With 3 differences the height is 58 +
    // 60 + 24 + 4 = 146, capped at 520 and at the view's height minus 24; the width is 640, or the
    // view's width minus 24 if that is less.
    const int rows = juce::jmax (1, (int) differences.size());
    const int height = juce::jmin (maxBoxHeight, getHeight() - 2 * margin,
                                   headerHeight + rows * rowHeight + 2 * margin + 4);
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (boxWidth, getWidth() - 2 * margin), height);
}

void DiffView::resized()
{
    const auto box = getBox();
    // reduced(margin) already trims 12 from the top, so only headerHeight - margin (46) more is
    // trimmed and the list starts 58 pixels below the box top.
    list.setBounds (box.reduced (margin).withTrimmedTop (headerHeight - margin));
    closeButton.setButtonBounds (box.getRight() - 64 - 6, box.getY() + 4, 64, 16, true);
}

void DiffView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    const auto box = getBox();
    g.setColour (boxColour);
    g.fillRect (box);
    g.setColour (frameColour);
    g.drawRect (box);

    const auto title = box.withHeight (24);
    g.setColour (titleColour);
    g.fillRect (title);
    g.setColour (juce::Colour (0xfff0f0f0));
    g.setFont (EditorFonts::arial (13.0f, juce::Font::bold));
    g.drawText ("DIFFERENCES", title.withTrimmedLeft (margin), juce::Justification::centredLeft, false);

    // The header row begins 28 pixels down, just under the 24-pixel title bar.
    auto header = box.reduced (margin, 0).withTrimmedTop (28).withHeight (18);
    g.setFont (EditorFonts::arial (12.0f));
    g.setColour (labelColour);
    g.drawText (getSummary(), header.removeFromLeft (columnLabel - 4), juce::Justification::centredLeft, true);

    // The width left after the label column is split in two, as paintListBoxItem does for each
    // row, so the titles stand over the two value columns.
    const int columnWidth = header.getWidth() / 2;
    g.setFont (EditorFonts::arial (12.0f, juce::Font::bold));
    g.setColour (juce::Colours::white);
    g.drawText (leftTitle, header.removeFromLeft (columnWidth), juce::Justification::centredLeft, true);
    g.drawText (rightTitle, header, juce::Justification::centredLeft, true);

    g.setColour (frameColour);
    // The rule lies 6 pixels above the top of the list.
    g.drawHorizontalLine (box.getY() + headerHeight - 6, (float) box.getX() + margin, (float) box.getRight() - margin);
}

int DiffView::getNumRows()
{
    return (int) differences.size();
}

void DiffView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A row index outside the vector draws nothing.
    if (! juce::isPositiveAndBelow (row, (int) differences.size()))
        return;

    const auto& d = differences[(size_t) row];

    // Odd rows get a slightly lighter background to separate the lines.
    if (row % 2 == 1)
        g.fillAll (juce::Colour (0xff202226));

    juce::Rectangle<int> area (0, 0, width, height);
    area.removeFromLeft (4);

    g.setFont (EditorFonts::arial (12.0f));
    g.setColour (labelColour);
    g.drawText (d.label, area.removeFromLeft (columnLabel - 4), juce::Justification::centredLeft, true);

    const int columnWidth = area.getWidth() / 2;
    g.setColour (valueColour);
    g.drawText (d.left, area.removeFromLeft (columnWidth), juce::Justification::centredLeft, true);
    g.drawText (d.right, area, juce::Justification::centredLeft, true);
}

void DiffView::mouseDown (const juce::MouseEvent& e)
{
    // Presses inside the box but not on a child land here and are ignored.
    if (! getBox().contains (e.getPosition()))
        close();
}

bool DiffView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }

    // Other keys go unhandled so they can reach other components.
    return false;
}

void DiffView::close()
{
    // The owner deletes the view from the callback: nothing here runs after it.
    if (onClose != nullptr)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<DiffView> (this)]
        {
            // onClose is checked again when the call runs, because it may have been cleared while
            // the call waited in the queue.
            if (safe != nullptr && safe->onClose != nullptr)
                safe->onClose();
        });
}
