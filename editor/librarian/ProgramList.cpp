/*
 * Wraps a juce ListBox whose model is this component. The box calls getNumRows and
 * paintListBoxItem, which forward to the subclass's rowCount and rowAt. Selection, double-click
 * and Return events become onRowSelected and onRowActivated calls. The inner Box flags key-driven
 * selection so callers can tell clicks from arrow keys, and the notifying flag silences the
 * callback while selectRow changes the selection from code.
 */
#include "ProgramList.h"
#include "editor/EditorFonts.h"

//==============================================================================
// The list box remembers whether the selection it is changing came from a key.
class ProgramList::Box : public juce::ListBox
{
public:
    Box() : juce::ListBox ("programs", nullptr) {}

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The flag is held only while the base class handles the key, so a selection change the
        // key causes reports byKey true and a later click reports false.
        const juce::ScopedValueSetter<bool> byKey (selectingByKey, true);
        return juce::ListBox::keyPressed (key);
    }

    bool selectingByKey = false;
};

//==============================================================================
ProgramList::ProgramList()
    : box (std::make_unique<Box>()), list (*box)
{
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff1b1b1d));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff4a4e55));
    list.setOutlineThickness (1);
    list.getViewport()->setScrollBarThickness (12);
    list.setWantsKeyboardFocus (true);
    addAndMakeVisible (list);
}

ProgramList::~ProgramList()
{
    // Detaches the model first so the list box stops calling getNumRows, whose rowCount belongs to
    // a subclass that has already been destroyed at this point.
    list.setModel (nullptr);
}

void ProgramList::refresh()
{
    list.updateContent();
    list.repaint();
}

void ProgramList::selectRow (int row)
{
    // Clears notifying for this call, so the selectedRowsChanged it triggers never reaches
    // onRowSelected; out-of-range rows, -1 included, deselect all.
    const juce::ScopedValueSetter<bool> quiet (notifying, false);

    if (juce::isPositiveAndBelow (row, getNumRows()))
    {
        list.selectRow (row);
        list.scrollToEnsureRowIsOnscreen (row);
    }
    else
    {
        list.deselectAllRows();
    }
}

int ProgramList::getSelectedRow() const
{
    return list.getSelectedRow();
}

juce::Rectangle<int> ProgramList::rowBounds (int row) const
{
    // With true, getRowPosition is relative to the list box; translating by the box's position
    // puts the row in this component's coordinates.
    return list.getRowPosition (row, true).translated (list.getX(), list.getY());
}

void ProgramList::resized()
{
    list.setBounds (getLocalBounds());
}

void ProgramList::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1b1d));
}

//==============================================================================
int ProgramList::getNumRows()
{
    return rowCount();
}

void ProgramList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Rows outside 0..count-1 are left unpainted, so rowAt is only asked for a valid row.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    const auto texts = rowAt (row);

    if (selected)
        g.fillAll (juce::Colour (0xff3d5a73));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (0xff222225));

    g.setFont (EditorFonts::arial (12.0f));
    g.setColour (juce::Colour (0xff8e8e96));
    g.drawText (texts.number, 6, 0, 44, height, juce::Justification::centredRight, false);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (13.0f));
    g.drawText (texts.name, 60, 0, width - 200, height, juce::Justification::centredLeft, true);

    g.setColour (selected ? juce::Colour (0xffd8e4ee) : juce::Colour (0xffa4a0a0));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText (texts.detail, width - 136, 0, 128, height, juce::Justification::centredRight, true);
}

void ProgramList::selectedRowsChanged (int lastRowSelected)
{
    // A negative lastRowSelected means the selection was cleared, which is not reported.
    if (notifying && onRowSelected != nullptr && lastRowSelected >= 0)
        onRowSelected (lastRowSelected, box->selectingByKey);
}

void ProgramList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (onRowActivated != nullptr)
        onRowActivated (row);
}

void ProgramList::returnKeyPressed (int lastRowSelected)
{
    if (onRowActivated != nullptr && lastRowSelected >= 0)
        onRowActivated (lastRowSelected);
}
