/*
 * Lists the groups found by LibraryDuplicates as flat rows: a heading row (position -1) for each
 * group, followed by one row per library position in it. The view is its own ListBoxModel, drawing
 * and labelling from rows. A selection is turned into sorted, unique positions for onDelete, and a
 * double-click on a program row reports onAudition. Rows read programs from the library by
 * position, so refresh must run after the library changes.
 */
#include "DuplicatesView.h"
#include "editor/EditorFonts.h"
#include "model/ParDes.h"

namespace
{
    constexpr int headerHeight = 52, footerHeight = 44;
}

DuplicatesView::DuplicatesView (const ProgramLibrary& l)
    : library (l)
{
    list.setRowHeight (20);
    list.setMultipleSelectionEnabled (true);
    // A click toggles a row, so several rows can be picked without modifier keys.
    list.setClickingTogglesRowSelection (true);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff1b1b1d));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff4a4e55));
    list.setOutlineThickness (1);
    addAndMakeVisible (list);

    selectCopies.onClick = [this] (int) { selectExtraCopies(); };
    deleteSelected.onClick = [this] (int)
    {
        // Nothing is reported when only headings, or no rows, are selected.
        if (const auto positions = selectedPositions(); ! positions.isEmpty() && onDelete != nullptr)
            onDelete (positions);
    };
    close.onClick = [this] (int) { if (auto done = onClose) done(); };

    for (auto* b : { &selectCopies, &deleteSelected, &close })
        addAndMakeVisible (*b);

    refresh();
}

DuplicatesView::~DuplicatesView()
{
    // The list stops using this object as its model before it goes.
    list.setModel (nullptr);
}

void DuplicatesView::refresh()
{
    groups = LibraryDuplicates::find (library.getPrograms());
    rows.clear();
    int identical = 0, named = 0;

    for (int g = 0; g < (int) groups.size(); ++g)
    {
        // Each group contributes its heading row first, then its program rows in the group's
        // order.
        rows.push_back ({ g, -1 });

        for (auto p : groups[(size_t) g].positions)
            rows.push_back ({ g, p });

        // Adds one to identical or to named, depending on the group's kind.
        ++(groups[(size_t) g].kind == LibraryDuplicates::Group::identical ? identical : named);
    }

    const auto counted = [] (int n, const char* one, const char* many) { return juce::String (n) + " " + (n == 1 ? one : many); };
    // For example, one identical group and two name groups read "1 group of identical programs, 2
    // names used for different sounds".
    summary = groups.empty() ? juce::String ("No duplicates in the library.")
                             : counted (identical, "group of identical programs", "groups of identical programs") + ", "
                                 + counted (named, "name used for different sounds", "names used for different sounds");
    // Old selected row numbers would point at different rows once rebuilt, so the selection is
    // cleared. selectedRowsChanged is then called directly so the buttons match the new groups.
    list.deselectAllRows();
    list.updateContent();
    list.repaint();
    selectedRowsChanged (-1);
    repaint();
}

juce::String DuplicatesView::rowText (int row) const
{
    if (! juce::isPositiveAndBelow (row, numRows()))
        return {};

    const auto& r = rows[(size_t) row];
    const auto& group = groups[(size_t) r.group];

    if (r.position < 0)
        return (group.kind == LibraryDuplicates::Group::identical ? "Identical: " : "Same name, different sounds: ")
             + group.name + " (" + juce::String (group.positions.size()) + ")";

    // A category byte past the known categories is shown as its number.
    const int category = library.program (r.position)[ProgramFormat::categoryOffset];
    // Positions are shown counting from 1.
    return juce::String (r.position + 1) + "  " + library.nameOf (r.position) + "  "
         + (category < ParDes::numCategories ? ParDes::categoryName (category) : juce::String (category));
}

int DuplicatesView::positionAt (int row) const
{
    return juce::isPositiveAndBelow (row, numRows()) ? rows[(size_t) row].position : -1;
}

void DuplicatesView::selectExtraCopies()
{
    const auto extra = LibraryDuplicates::extraCopies (groups);
    list.deselectAllRows();

    for (int row = 0; row < numRows(); ++row)
    {
        const auto& r = rows[(size_t) row];

        // Only identical groups are touched; same-name groups differ in sound, so none of them is
        // selected.
        if (r.position >= 0 && groups[(size_t) r.group].kind == LibraryDuplicates::Group::identical
             && extra.contains (r.position))
            list.selectRow (row, true, false);
    }
}

juce::Array<int> DuplicatesView::selectedPositions() const
{
    juce::Array<int> positions;

    // Headings give -1 and are skipped. A position listed in two selected rows is kept once.
    for (int k = 0; k < list.getNumSelectedRows(); ++k)
        if (const int p = positionAt (list.getSelectedRow (k)); p >= 0)
            positions.addIfNotAlreadyThere (p);

    positions.sort();
    return positions;
}

LibBut& DuplicatesView::getButton (int id)
{
    // Any id other than the first two gives the close button.
    return id == selectCopiesId ? selectCopies : (id == deleteSelectedId ? deleteSelected : close);
}

//==============================================================================
void DuplicatesView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2b2a2a));
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (EditorFonts::arial (15.0f, juce::Font::bold));
    g.drawText ("DUPLICATES", 12, 4, getWidth() - 24, 24, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xffcebdbd));
    g.setFont (EditorFonts::arial (12.0f));
    g.drawText (summary, 12, 26, getWidth() - 24, 20, juce::Justification::centredLeft, true);
}

void DuplicatesView::resized()
{
    // The list fills the space between the 52-pixel header and the 44-pixel footer.
    list.setBounds (8, headerHeight, getWidth() - 16, getHeight() - headerHeight - footerHeight);
    const int y = getHeight() - footerHeight + 8;
    selectCopies.setBounds (8, y, 160, 28);
    deleteSelected.setBounds (176, y, 140, 28);
    close.setBounds (getWidth() - 108, y, 100, 28);
}

void DuplicatesView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, numRows()))
        return;

    const bool heading = rows[(size_t) row].position < 0;

    // Headings always get a fill; program rows are filled only when selected.
    if (heading)
        g.fillAll (juce::Colour (0xff303036));
    else if (selected)
        g.fillAll (juce::Colour (0xff6a3434));

    if (heading)
    {
        g.setColour (juce::Colour (0xffe8c98a));
        g.setFont (EditorFonts::arial (13.0f, juce::Font::bold));
        g.drawText (rowText (row), 6, 0, width - 12, height, juce::Justification::centredLeft, true);
        return;
    }

    const int position = rows[(size_t) row].position;
    const int category = library.program (position)[ProgramFormat::categoryOffset];
    g.setFont (EditorFonts::arial (12.0f));
    g.setColour (juce::Colour (0xff8e8e96));
    // Program rows have three columns: the 1-based position on the right of a 44-pixel cell, the
    // name, and the category against the right edge.
    g.drawText (juce::String (position + 1), 6, 0, 44, height, juce::Justification::centredRight, false);
    g.setColour (juce::Colours::white);
    g.drawText (library.nameOf (position), 60, 0, width - 200, height, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffa4a0a0));
    g.drawText (category < ParDes::numCategories ? ParDes::categoryName (category) : juce::String (category),
                width - 136, 0, 128, height, juce::Justification::centredRight, true);
}

void DuplicatesView::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (const int p = positionAt (row); p >= 0 && onAudition != nullptr)
        onAudition (p);
}

void DuplicatesView::selectedRowsChanged (int)
{
    // Each button shows only when it has something to act on: a selected program, or extra copies
    // to select.
    deleteSelected.setVisible (! selectedPositions().isEmpty());
    selectCopies.setVisible (! LibraryDuplicates::extraCopies (groups).isEmpty());
}
