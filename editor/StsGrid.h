#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "model/ProgramPacking.h"

class MidiCntrState;

//==============================================================================
/**
    The scrolling list of program slots of the bank view and the write dialog:
    one bank (mode 0) or every user-bank slot of one category (mode 1), two
    text lines per 46-pixel row, a scroll bar on the right.

    A press selects the row under it and reports command '[' through
    onGridCommand; a right-click then reports again with 'Z' (left of x 150,
    the slot menu) or 'X' (the category menu). A double-click, Return or the
    space bar asks for an audition of the selected slot (onAudition), and the
    arrow keys move the selection and audition the slot they reach.
*/
class StsGrid : public juce::Component,
                public juce::DragAndDropTarget
{
public:
    enum Command { selectCommand = '[', categoryCommand = 'X', slotMenuCommand = 'Z' };
    enum Mode { bankMode = 0, categoryMode = 1 };

    static constexpr int rowHeight = 46, thumbHeight = 31;
    static constexpr float textHeight = 14.0f;

    /** Told of every report; reads the selected bank, slot and the command. */
    std::function<void (StsGrid&)> onGridCommand;
    /** Asked to audition a slot (bank, slot). */
    std::function<void (int bank, int slot)> onAudition;
    /** A program dragged from the library was dropped on a slot (bank, slot, the program). */
    std::function<void (int bank, int slot, const ProgramRecord&)> onProgramDropped;

    explicit StsGrid (MidiCntrState& model);

    //==============================================================================
    /** Shows one bank (mode 0) or the user-bank slots of a category (mode 1); clears
        the selection and scrolls to the top. */
    void setGridContent (int mode, int value);

    /** Selects a row and reports it with '['; rows outside the content are ignored. */
    void selectRow (int row);

    /** Shows a row as selected and scrolls to it, without reporting (a view that opens on a slot). */
    void setSelection (int row);

    /** Makes a row the first visible one, as far as the content allows. */
    void scrollToRow (int row);

    /** Sets the scroll position (a top row), limited to the rows that can scroll. */
    void setScrollPosition (int position);

    /** The width of the scroll bar (18 at construction). */
    void setScrollbarWidth (int width);

    //==============================================================================
    int getContentMode() const noexcept { return contentMode; }
    int getContentValue() const noexcept { return contentValue; }
    int getRowCount() const noexcept { return (int) rowSlots.size(); }
    int getTopRow() const noexcept { return topRow; }
    int getSelectedRow() const noexcept { return selectedRow; }
    int getSelectedBank() const noexcept { return selectedBank; }
    int getSelectedSlot() const noexcept { return selectedSlot; }
    int getCommand() const noexcept { return command; }
    int getScrollbarWidth() const noexcept { return scrollbarWidth; }
    /** Bank and slot shown in row r. */
    int rowBank (int r) const { return rowBanks[(size_t) r]; }
    int rowSlot (int r) const { return rowSlots[(size_t) r]; }
    /** Whole rows the grid has room for. */
    int fullRows() const noexcept { return getHeight() / rowHeight; }
    /** The row of the content for a y inside the grid, limited to the content (-1 when empty). */
    int rowAt (int y) const noexcept;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    void report();
    void moveSelection (int delta);
    void scrollToShow (int row);
    void paintRow (juce::Graphics&, int row, int y);
    void paintScrollbar (juce::Graphics&);

    MidiCntrState& model;

    int selectedRow = -1, selectedSlot = 0, selectedBank = 0;
    int command = selectCommand;
    int contentMode = bankMode, contentValue = 0;
    std::vector<int> rowSlots, rowBanks;
    int scrollbarWidth = 18;
    juce::Image rowImage, thumbImage;
    int topRow = 0, scrollPosition = 0;
    bool pressedOnRows = false, pressedOnScrollbar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsGrid)
};
