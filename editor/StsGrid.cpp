/*
 * Keeps two parallel lists, rowBanks and rowSlots, that map each grid row to a bank and slot of
 * the model. setGridContent rebuilds them, and painting, hit-testing and drops read them. topRow
 * is the first row drawn and scrollPosition mirrors it; every scroll passes through scrollToRow,
 * which clamps it. Mouse, wheel and arrow keys change the selection or scroll. Results leave
 * through three callbacks: onGridCommand (via report), onAudition and onProgramDropped. Each paint
 * draws faint row backdrops, then the visible rows from the model's bank data, and a scroll bar
 * only when the rows overflow.
 */
#include "StsGrid.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "controls/LCD_Comp.h"
#include "device/MidiCntrState.h"
#include "librarian/StsFile.h"

namespace
{
    const juce::Colour selectedFill (0x22038FBE);
    const juce::Colour locationColour (0xFFD6D6D6), nameColour (0xFFD6D6D6), categoryColour (0xFF35C5F4);
    const juce::Colour selectedLocationColour (0xFFFFFFFF), selectedNameColour (0xFFFFFFFF);
    const juce::Colour selectedCategoryColour (0xFF76D8F8);
    const juce::Colour layerColour (0xFFFFC2A6), arpColour (0xFFFF5E5E);
    const juce::Colour trackFill (0xFF1F2224), trackEdge (0x55808040);

    constexpr int numUserBanks = 4;
    constexpr int rowsRightMargin = 15;
}

StsGrid::StsGrid (MidiCntrState& m)
    : model (m),
      rowImage (EditorArt::get (EditorArt::gridRow)),
      thumbImage (EditorArt::get (EditorArt::gridThumb))
{
    setWantsKeyboardFocus (true);
    setGridContent (bankMode, 0);
}

//==============================================================================
void StsGrid::setGridContent (int mode, int value)
{
    // Any mode other than categoryMode falls back to bankMode, so the row lists are always built
    // by one of the two branches below.
    contentMode = mode == categoryMode ? categoryMode : bankMode;
    contentValue = value;
    rowSlots.clear();
    rowBanks.clear();

    if (contentMode == bankMode)
    {
        for (int s = 0; s < MidiCntrState::numSlots; ++s)
        {
            // Bank mode: every row shows the same bank, clamped into the valid range, and row i
            // shows slot i.
            rowBanks.push_back (juce::jlimit (0, MidiCntrState::numBanks - 1, value));
            rowSlots.push_back (s);
        }
    }
    else
    {
        // Only the user's own banks are searched: the factory banks are the instrument's.
        for (int b = 0; b < numUserBanks; ++b)
        {
            auto& bank = model.getBank (b);

            for (int s = 0; s < MidiCntrState::numSlots; ++s)
            {
                // Matches are collected bank by bank, slot by slot, so they keep the banks' order;
                // no match leaves the grid empty.
                if (bank.slotCategory (s) == value)
                {
                    rowBanks.push_back (b);
                    rowSlots.push_back (s);
                }
            }
        }
    }

    // The new rows need not contain the old selection, so it is dropped; selectedBank and
    // selectedSlot keep their last values until another row is chosen.
    selectedRow = -1;
    topRow = scrollPosition = 0;
    repaint();
}

void StsGrid::selectRow (int row)
{
    if (! juce::isPositiveAndBelow (row, getRowCount()))
        return;

    selectedRow = row;
    selectedSlot = rowSlot (row);
    selectedBank = rowBank (row);
    // The command is set before report() so the onGridCommand handler reads '[' through
    // getCommand; unlike setSelection, this does not scroll.
    command = selectCommand;
    report();
    repaint();
}

void StsGrid::setSelection (int row)
{
    if (! juce::isPositiveAndBelow (row, getRowCount()))
        return;

    selectedRow = row;
    selectedSlot = rowSlot (row);
    selectedBank = rowBank (row);
    scrollToShow (row);
    repaint();
}

void StsGrid::report()
{
    if (onGridCommand != nullptr)
        onGridCommand (*this);
}

void StsGrid::scrollToRow (int row)
{
    if (row < 0)
        return;

    // Three clamps in turn: not past the last row, not so far that the last page is part-empty,
    // and not below zero. With 20 rows and 5 full rows, row 18 becomes 15; with 3 rows in a 5-row
    // grid, the middle clamp gives -2 and the last gives 0.
    topRow = juce::jmin (row, getRowCount() - 1);
    topRow = juce::jmin (topRow, getRowCount() - fullRows());
    topRow = juce::jmax (0, topRow);
    scrollPosition = topRow;
    repaint();
}

void StsGrid::setScrollPosition (int position)
{
    // Limited to the range scrollToRow allows; scrollToRow then repeats the clamping and sets
    // topRow and scrollPosition together.
    scrollPosition = juce::jlimit (0, juce::jmax (0, getRowCount() - fullRows()), position);
    scrollToRow (scrollPosition);
}

void StsGrid::setScrollbarWidth (int width)
{
    scrollbarWidth = width;
    repaint();
}

int StsGrid::rowAt (int y) const noexcept
{
    if (getRowCount() == 0)
        return -1;

    // Integer division finds the visible row under y, offset by topRow: y 100 with topRow 3 gives
    // 100 / 46 = 2, so row 5. A y below the last row yields the last row.
    return juce::jlimit (0, getRowCount() - 1, y / rowHeight + topRow);
}

void StsGrid::scrollToShow (int row)
{
    // A row above the view becomes the top row; a row below it becomes the last full row. With
    // topRow 0 and 5 full rows, row 7 scrolls to 3, showing rows 3 to 7.
    if (row < topRow)
        setScrollPosition (row);
    else if (row >= topRow + fullRows())
        setScrollPosition (row - fullRows() + 1);
}

//==============================================================================
void StsGrid::paint (juce::Graphics& g)
{
    const int full = fullRows();
    const int rowsWidth = getWidth() - scrollbarWidth - rowsRightMargin;

    for (int i = 0; i < full; ++i)
    {
        g.setOpacity (0x40 / 255.0f);
        g.drawImage (rowImage, juce::Rectangle<int> (0, rowHeight * i, rowsWidth, rowHeight).toFloat());
    }

    g.setOpacity (1.0f);
    // Only the rows remaining from topRow are drawn, so short content leaves the lower backdrops
    // empty.
    const int visible = juce::jmin (getRowCount() - topRow, full);

    for (int i = 0; i < visible; ++i)
        paintRow (g, topRow + i, rowHeight * i);

    if (full < getRowCount())
        paintScrollbar (g);
}

void StsGrid::paintRow (juce::Graphics& g, int row, int y)
{
    const int bank = rowBank (row), slot = rowSlot (row);
    auto& source = model.getBank (bank);
    const bool selected = row == selectedRow;
    // Two text lines per row: location and layer tag on the first baseline, name and category 18
    // pixels lower; x 170 and 216 are the right-hand columns.
    const int baseline = y + (int) textHeight + 4;

    if (selected)
    {
        g.setColour (selectedFill);
        g.fillRect (0, y, getWidth() - scrollbarWidth - rowsRightMargin, 49);
    }

    g.setFont (EditorFonts::arial (textHeight, selected ? juce::Font::bold : juce::Font::plain));
    g.setColour (selected ? selectedLocationColour : locationColour);
    g.drawSingleLineText (LCD_Comp::locationText (bank, slot), 7, baseline);
    g.setColour (selected ? selectedNameColour : nameColour);
    g.drawSingleLineText (source.slotName (slot), 7, baseline + 18);

    g.setFont (EditorFonts::arial (textHeight - 2.0f));
    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.drawSingleLineText (ParDes::categoryName (source.slotCategory (slot)), 170, baseline + 18);
    g.setColour (layerColour);
    g.drawSingleLineText (source.slotLayerTag (slot), 170, baseline);
    g.setColour (arpColour);
    g.drawSingleLineText (source.slotArpMark (slot), 216, baseline);
}

void StsGrid::paintScrollbar (juce::Graphics& g)
{
    const int full = fullRows();
    const auto track = juce::Rectangle<int> (getWidth() - scrollbarWidth, 0, scrollbarWidth - 2, rowHeight * full).toFloat();
    g.setColour (trackFill);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (trackEdge);
    g.drawRoundedRectangle (track, 2.0f, 1.0f);

    // Only called when rows overflow, so rowsPerPixel is positive and the division for thumbY is
    // defined; the thumb's top is capped at the track's end.
    const float rowsPerPixel = (float) (getRowCount() - full) / (float) juce::jmax (1, getHeight() - thumbHeight);
    const float thumbY = juce::jmin ((float) scrollPosition / rowsPerPixel, (float) (rowHeight * full - thumbHeight));
    g.setOpacity (0xCC / 255.0f);
    g.drawImage (thumbImage, juce::Rectangle<float> (track.getX(), thumbY, track.getWidth(), (float) thumbHeight));
    g.setOpacity (1.0f);
}

//==============================================================================
void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    // Both flags are reset on each press; mouseDrag uses them to decide whether the drag moves the
    // scroll bar or drags along the rows.
    pressedOnRows = pressedOnScrollbar = false;
    grabKeyboardFocus();

    if (e.x > 0 && e.x < getWidth() - scrollbarWidth)
    {
        pressedOnRows = true;
        const int row = rowAt (e.y);

        if (row < 0)
            return;

        // A right-click first selects and reports '[' like any press. It then reports a second
        // time with a menu command: left of x 150 the slot menu, otherwise the category menu.
        selectRow (row);

        if (e.mods.isPopupMenu())
        {
            command = e.x < 150 ? slotMenuCommand : categoryCommand;
            report();
        }
    }
    else if (e.x > getWidth() - scrollbarWidth)
    {
        pressedOnScrollbar = true;
    }
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    const int full = fullRows();

    if (pressedOnScrollbar && full < getRowCount())
    {
        const int track = rowHeight * full - thumbHeight;
        // The pointer is treated as the thumb's bottom edge: y minus the thumb height, clamped to
        // the track, is scaled to the scrollable rows. With 20 rows, 5 full rows and a 199-pixel
        // track, y 130 gives 99 * 15 / 199 = 7.
        const int position = juce::jmin (juce::jmax (0, e.y - thumbHeight), track + 1);
        setScrollPosition (position * (getRowCount() - full) / juce::jmax (1, track));
    }
    else if (pressedOnRows)
    {
        // Dragging past the grid's bottom or top scrolls one row per drag event without changing
        // the selection.
        if (e.y > getHeight())
            scrollToRow (topRow + 1);
        else if (e.y < 0)
            scrollToRow (topRow - 1);
    }
}

void StsGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The press before the double-click already selected the row, so this only auditions the
    // selection.
    if (e.mods.isPopupMenu() || ! (e.x > 0 && e.x < getWidth() - scrollbarWidth))
        return;

    if (selectedRow >= 0 && onAudition != nullptr)
        onAudition (selectedBank, selectedSlot);
}

void StsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Scrolls one row per wheel event, whatever its size; negative deltaY scrolls down, and
    // setScrollPosition clamps at either end.
    if (wheel.deltaY < 0.0f)
        setScrollPosition (topRow + 1);
    else if (wheel.deltaY > 0.0f)
        setScrollPosition (topRow - 1);
}

bool StsGrid::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::downKey)      moveSelection (1);
    else if (key == juce::KeyPress::upKey)   moveSelection (-1);
    else if ((key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey) && onAudition != nullptr)
    {
        if (selectedRow >= 0)
            onAudition (selectedBank, selectedSlot);
    }
    else
        return false;

    return true;
}

void StsGrid::moveSelection (int delta)
{
    // With no selection, the first arrow press goes to row 0; at either end the limit makes row
    // equal selectedRow and nothing happens.
    const int row = juce::jlimit (0, getRowCount() - 1, selectedRow < 0 ? 0 : selectedRow + delta);

    if (getRowCount() == 0 || row == selectedRow)
        return;

    // Scrolls first so the reached row is on screen before it is selected or auditioned.
    scrollToShow (row);

    // Where nothing is auditioned (the write dialog), the arrows simply select.
    if (onAudition == nullptr)
    {
        selectRow (row);
        return;
    }

    // The arrows audition what they reach; they do not select the program on the instrument.
    selectedRow = row;
    selectedSlot = rowSlot (row);
    selectedBank = rowBank (row);
    repaint();
    onAudition (selectedBank, selectedSlot);
}

//==============================================================================
bool StsGrid::isInterestedInDragSource (const SourceDetails& details)
{
    // Only drags whose description StsFile::programOf can read as a program are accepted.
    return StsFile::programOf (details.description).has_value();
}

void StsGrid::itemDropped (const SourceDetails& details)
{
    // rowAt clamps, so a drop below the last row lands on the last row; it returns -1 only when
    // the grid is empty.
    const int row = rowAt (details.localPosition.y);
    const auto program = StsFile::programOf (details.description);

    if (row >= 0 && program.has_value() && onProgramDropped != nullptr)
        onProgramDropped (rowBank (row), rowSlot (row), *program);
}
